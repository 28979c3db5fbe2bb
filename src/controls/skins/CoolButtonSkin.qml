import QtQuick
import Quaylight.Controls

// A glossy button with a label and an optional symbol (image, path or movie).
Item {
    id: skin
    property QtObject hostComponent
    readonly property var st: hostComponent ? hostComponent.styles : ({})
    readonly property bool isTextButton: hostComponent && hostComponent.label !== ""
    property color ge1: "#f0f0f0"
    property color ge2: "#d6d6d6"
    property color ge3: "#c2c2c2"
    property color ge4: "#a9a9a9"
    property color solidFill: "transparent"
    property real shadowStrength: 1
    property real symbolScale: 1.5
    function tint(c) { st; return hostComponent ? hostComponent.tint(c) : c }
    implicitWidth: Math.max(21, faceGroup.implicitWidth + 28)
    implicitHeight: Math.max(21, faceGroup.implicitHeight + 14)

    Effect { target: background; kind: "SoftShadow"; objectName: "bgShadow"; settings: ({ distance: 2 * skin.shadowStrength, blur: 6 * skin.shadowStrength }) }
    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        radius: 6
        border.color: Qt.darker(skin.tint(skin.ge4), 1.5)
        gradient: Gradient {
            GradientStop { position: 0; color: skin.tint(skin.ge1) }
            GradientStop { position: 0.45; color: skin.tint(skin.ge2) }
            GradientStop { position: 0.55; color: skin.tint(skin.ge3) }
            GradientStop { position: 1; color: skin.tint(skin.ge4) }
        }
        Rectangle { anchors.fill: parent; radius: parent.radius; color: skin.solidFill }
    }
    Row {
        id: faceGroup
        objectName: "faceGroup"
        anchors.centerIn: parent
        spacing: 6
        Item {
            id: symbolGroup
            objectName: "symbolGroup"
            width: visible ? 16 * skin.symbolScale : 0
            height: 16 * skin.symbolScale
            visible: symbolImage.status === Image.Ready || symbolPath.data !== "" || symbolSwf.loaded
            Image { id: symbolImage; objectName: "symbolImage"; anchors.fill: parent; smooth: true }
            VectorPath { id: symbolPath; objectName: "symbolPath"; anchors.fill: parent; scaleToFit: true; strokeColor: "#2a2f38"; strokeWidth: 2 }
            MovieView { id: symbolSwf; objectName: "symbolSwf"; scale: skin.symbolScale }
        }
        Item {
            id: textGroup
            objectName: "textGroup"
            width: labelDisplay.implicitWidth
            height: labelDisplay.implicitHeight
            visible: skin.isTextButton
            Text { id: textShadow; objectName: "textShadow"; x: 1; y: 1; text: labelDisplay.text; font: labelDisplay.font; color: "#ffffff"; opacity: 0.7 * skin.shadowStrength }
            Text { id: labelDisplay; objectName: "labelDisplay"; color: "#1e2530"; font.pixelSize: 14; font.bold: true }
        }
    }
    state: "up"
    states: [
        State { name: "up" },
        State { name: "over"; PropertyChanges { target: skin; ge1: "#ffffff"; ge2: "#e3e3e3"; ge3: "#cecece"; ge4: "#bbbbbb" } },
        State {
            name: "down"
            PropertyChanges { target: skin; ge1: "#ffffff"; ge2: "#e3e3e3"; ge3: "#cecece"; ge4: "#bbbbbb"; shadowStrength: 0 }
        },
        State { name: "disabled"; PropertyChanges { target: skin; solidFill: "#999999" } }
    ]
    transitions: [
        Transition { ColorAnimation { target: skin; properties: "ge1,ge2,ge3,ge4,solidFill"; duration: 120; easing.type: Easing.Linear }
                     NumberAnimation { target: skin; property: "shadowStrength"; duration: 120; easing.type: Easing.Linear } }
    ]
}
