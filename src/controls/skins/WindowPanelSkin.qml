import QtQuick
import Quaylight.Controls

// The message window: a light panel with a soft shadow, a title bar with the
// close symbol, the message and the footer buttons.
Item {
    id: skin
    property QtObject hostComponent
    readonly property var st: hostComponent ? hostComponent.styles : ({})
    readonly property string closeSymbol: "M 0 0 L 10 10 M 10 0 L 0 10"
    property color ge1: "#f7f7f7"
    property color ge2: "#dedede"
    property color ge3: "#c6c6c6"
    property color ge4: "#aeaeae"
    function tint(c) { st; return hostComponent ? hostComponent.tint(c) : c }
    // Skin parts: the control reads these.
    readonly property Item messageBox: messageBox
    readonly property Item mbHeaderGroup: header
    readonly property Item mbContentGroup: body
    readonly property Item mbFooterGroup: footerGroup
    readonly property Item mbTitleLabel: titleLabel
    readonly property Item contentGroup: contentGroup
    // Set for good when the window first shows: its close tooltip is made then.
    // A skin is made before it is placed in its window, so the first look
    // waits a turn.
    property bool shownOnce: false
    function noteShown() { if (visible) shownOnce = true }
    onVisibleChanged: noteShown()
    Component.onCompleted: Qt.callLater(noteShown)
    implicitWidth: Math.max(280, body.implicitWidth + 32)
    implicitHeight: header.height + body.implicitHeight + footerGroup.implicitHeight + 40

    Effect { target: background; kind: "SoftShadow"; objectName: "bgShadow"; settings: ({ distance: 4, blur: 12 }) }
    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        radius: 8
        border.color: Qt.darker(skin.tint(skin.ge4), 1.4)
        border.width: 1
        gradient: Gradient {
            GradientStop { objectName: "ge1"; position: 0; color: skin.tint(skin.ge1) }
            GradientStop { objectName: "ge2"; position: 0.08; color: skin.tint(skin.ge2) }
            GradientStop { objectName: "ge3"; position: 0.6; color: skin.tint(skin.ge3) }
            GradientStop { objectName: "ge4"; position: 1; color: skin.tint(skin.ge4) }
        }
    }
    Item {
        id: messageBox
        anchors.fill: parent

        Item {
            id: header
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: 36
            // One shape with round top corners only: a taller rounded bar cut at the header's foot.
            Item {
                anchors.fill: parent
                anchors.margins: 1
                anchors.bottomMargin: 0
                clip: true
                Rectangle {
                    width: parent.width
                    height: parent.height + radius
                    radius: 7
                    gradient: Gradient {
                        GradientStop { position: 0; color: "#3b4a63" }
                        GradientStop { position: 1; color: "#26324a" }
                    }
                }
            }
            ServerText {
                id: titleLabel
                anchors { left: parent.left; leftMargin: 14; right: closeClickGroup.left; verticalCenter: parent.verticalCenter }
                color: "#f2f4f8"
                font.pixelSize: 15
                font.bold: true
                elide: Text.ElideRight
            }
            MouseArea {
                id: closeClickGroup
                objectName: "closeClickGroup"
                property string toolTip: skin.hostComponent ? skin.hostComponent.closeToolTip : ""
                anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
                width: 24
                height: 24
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: skin.hostComponent.hide()
                // Made when the window first shows (see CloseToolTip.qml).
                Loader {
                    id: closeTipLoader
                    anchors.fill: parent
                    active: skin.shownOnce
                    source: "CloseToolTip.qml"
                    onLoaded: {
                        item.text = Qt.binding(() => closeClickGroup.toolTip)
                        item.hovered = Qt.binding(() => closeClickGroup.containsMouse)
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 12
                    color: closeClickGroup.containsMouse ? "#40ffffff" : "transparent"
                }
                VectorPath {
                    id: symbolPath
                    objectName: "symbolPath"
                    anchors.centerIn: parent
                    width: 10
                    height: 10
                    data: skin.closeSymbol
                    strokeColor: "#f2f4f8"
                    strokeWidth: 2
                }
            }
        }
        Item {
            id: body
            anchors { top: header.bottom; topMargin: 14; horizontalCenter: parent.horizontalCenter }
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
            width: implicitWidth
            height: implicitHeight
        }
        Item {
            id: contentGroup
            anchors { top: body.bottom; left: parent.left; right: parent.right; bottom: footerGroup.top }
        }
        Row {
            id: footerGroup
            anchors { bottom: parent.bottom; bottomMargin: 14; horizontalCenter: parent.horizontalCenter }
            spacing: 10
        }
    }
    state: "over"
    states: [
        State {
            name: "over"
            PropertyChanges { target: skin; ge1: "#ffffff"; ge2: "#e3e3e3"; ge3: "#cecece"; ge4: "#bbbbbb" }
        },
        State { name: "normal" },
        State { name: "disabled"; PropertyChanges { target: skin; opacity: 0.5 } }
    ]
    transitions: [
        Transition { to: "over"; ColorAnimation { target: skin; properties: "ge1,ge2,ge3,ge4"; duration: 150 } },
        Transition { from: "over"; ColorAnimation { target: skin; properties: "ge1,ge2,ge3,ge4"; duration: 150 } }
    ]
}
