import QtQuick
import Quaylight.Controls

// A glossy button with a label and an optional symbol (image, path or movie).
Item {
    id: skin
    property QtObject hostComponent
    // Skin part: the button reads it.
    readonly property Item labelDisplay: labelDisplay
    readonly property var st: hostComponent ? hostComponent.styles : ({})
    readonly property bool isTextButton: hostComponent && hostComponent.label !== ""
    property color ge1: "#f0f0f0"
    property color ge2: "#d6d6d6"
    property color ge3: "#c2c2c2"
    property color ge4: "#a9a9a9"
    property color solidFill: "transparent"
    // The strengths of the three shadows (bgShadow, textShadow, symbolShadow).
    property real bgShadowStrength: 1
    property real textShadowStrength: 1
    property real symbolShadowStrength: 1
    readonly property real baseSymbolScale: 1.5
    property real symbolScale: baseSymbolScale
    function tint(c) { st; return hostComponent ? hostComponent.tint(c) : c }
    implicitWidth: Math.max(21, faceGroup.implicitWidth + 28)
    implicitHeight: Math.max(21, faceGroup.implicitHeight + 14)

    Effect { target: background; kind: "SoftShadow"; objectName: "bgShadow"; settings: ({ distance: 2 * skin.bgShadowStrength, blur: 6 * skin.bgShadowStrength }) }
    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        radius: 6
        border.color: Qt.darker(skin.tint(skin.ge4), 1.5)
        gradient: Gradient {
            GradientStop { objectName: "ge1"; position: 0; color: skin.tint(skin.ge1) }
            GradientStop { objectName: "ge2"; position: 0.45; color: skin.tint(skin.ge2) }
            GradientStop { objectName: "ge3"; position: 0.55; color: skin.tint(skin.ge3) }
            GradientStop { objectName: "ge4"; position: 1; color: skin.tint(skin.ge4) }
        }
        Rectangle { objectName: "solidFill"; anchors.fill: parent; radius: parent.radius; color: skin.solidFill.a > 0 ? skin.tint(skin.solidFill) : "transparent" }
    }
    Row {
        id: faceGroup
        objectName: "faceGroup"
        anchors.centerIn: parent
        spacing: 6
        // Excluded from the tint: the symbol and the text keep their own colours.
        Item {
            id: symbolGroup
            objectName: "symbolGroup"
            width: visible ? 16 * skin.symbolScale : 0
            height: 16 * skin.symbolScale
            visible: symbolImage.status === Image.Ready || symbolPath.data !== "" || symbolSwf.loaded
            Effect { target: symbolImage; kind: "SoftShadow"; objectName: "symbolShadow"; settings: ({ distance: 1 * skin.symbolShadowStrength, blur: 3 * skin.symbolShadowStrength }) }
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
            ServerText { id: textShadow; objectName: "textShadow"; x: 1; y: 1; text: labelDisplay.text; font: labelDisplay.font; color: "#ffffff"; opacity: 0.7 * skin.textShadowStrength }
            ServerText { id: labelDisplay; color: "#1e2530"; font.pixelSize: 14; font.bold: true }
        }
    }
    state: "up"
    states: [
        State { name: "up" },
        State { name: "over"; PropertyChanges { target: skin; ge1: "#ffffff"; ge2: "#e3e3e3"; ge3: "#cecece"; ge4: "#bbbbbb" } },
        State {
            name: "down"
            PropertyChanges {
                target: skin; ge1: "#ffffff"; ge2: "#e3e3e3"; ge3: "#cecece"; ge4: "#bbbbbb"
                bgShadowStrength: 0; textShadowStrength: 0; symbolShadowStrength: 0
            }
        },
        State { name: "disabled"; PropertyChanges { target: skin; solidFill: "#999999" } }
    ]
    // Five transitions, all linear: brightening, fading back, pressing (the
    // symbol gives a little), releasing, and going to or from disabled.
    transitions: [
        Transition {
            from: "up"; to: "over"
            ColorAnimation { target: skin; properties: "ge1,ge2,ge3,ge4"; duration: 100; easing.type: Easing.Linear }
        },
        Transition {
            from: "over"; to: "up"
            ColorAnimation { target: skin; properties: "ge1,ge2,ge3,ge4"; duration: 250; easing.type: Easing.Linear }
        },
        Transition {
            to: "down"
            ParallelAnimation {
                ColorAnimation { target: skin; properties: "ge1,ge2,ge3,ge4"; duration: 60; easing.type: Easing.Linear }
                NumberAnimation { target: skin; properties: "bgShadowStrength,textShadowStrength,symbolShadowStrength"; duration: 60; easing.type: Easing.Linear }
                SequentialAnimation {
                    NumberAnimation { target: skin; property: "symbolScale"; to: skin.baseSymbolScale * 0.9; duration: 60; easing.type: Easing.Linear }
                    NumberAnimation { target: skin; property: "symbolScale"; to: skin.baseSymbolScale; duration: 60; easing.type: Easing.Linear }
                }
            }
        },
        Transition {
            from: "down"
            ParallelAnimation {
                ColorAnimation { target: skin; properties: "ge1,ge2,ge3,ge4"; duration: 120; easing.type: Easing.Linear }
                NumberAnimation { target: skin; properties: "bgShadowStrength,textShadowStrength,symbolShadowStrength"; duration: 120; easing.type: Easing.Linear }
            }
        },
        Transition {
            from: "*"; to: "disabled"; reversible: true
            ColorAnimation { target: skin; properties: "ge1,ge2,ge3,ge4,solidFill"; duration: 150; easing.type: Easing.Linear }
        }
    ]
}
