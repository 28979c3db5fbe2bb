import QtQuick
import Quaylight.Controls

// The plain gradient button of the start panel: face, lowlight, gloss and
// bevel under the label, with a soft shadow that flattens when pressed.
Item {
    id: skin
    property QtObject hostComponent
    // Skin part: the button reads it.
    readonly property Item labelDisplay: labelDisplay
    readonly property var st: hostComponent ? hostComponent.styles : ({})
    property real cornerRadius: 2
    property color fillTop: "#d8dadb"
    property color fillBottom: "#b4b6b8"
    // The highlight's two alpha stops, top and bottom.
    property real highlightAlpha1: 0.5
    property real highlightAlpha2: 0.1
    property real shadowDistance: 2
    property real shadowBlur: 6
    implicitWidth: Math.max(21, labelDisplay.implicitWidth + 40)
    implicitHeight: Math.max(21, labelDisplay.implicitHeight + 18)

    function updateDisplay() {
        const r = skin.st.cornerRadius
        if (typeof r === "number" && isFinite(r) && r !== cornerRadius)
            cornerRadius = r
        highlight.height = skin.height / 2
    }
    Connections {
        target: skin.hostComponent
        function onDisplayUpdated() { skin.updateDisplay() }
    }
    onHeightChanged: updateDisplay()
    Component.onCompleted: updateDisplay()

    Effect { target: fill; kind: "SoftShadow"; settings: ({ distance: skin.shadowDistance, blur: skin.shadowBlur }) }
    Rectangle {
        id: fill
        objectName: "fill"
        anchors.fill: parent
        radius: skin.cornerRadius
        gradient: Gradient {
            GradientStop { position: 0; color: skin.fillTop }
            GradientStop { position: 1; color: skin.fillBottom }
        }
    }
    Rectangle {
        id: lowlight
        objectName: "lowlight"
        anchors.fill: parent
        radius: skin.cornerRadius
        gradient: Gradient {
            GradientStop { position: 0.6; color: "#00000000" }
            GradientStop { position: 1; color: "#30000000" }
        }
    }
    RoundedGradientRect {
        id: highlight
        objectName: "highlight"
        // Top corners 10 x 10, bottom corners 70 x 70 (as round as the gloss's height allows).
        topRadius: 10
        bottomRadius: 70
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 1 }
        topColor: Qt.rgba(1, 1, 1, skin.highlightAlpha1)
        bottomColor: Qt.rgba(1, 1, 1, skin.highlightAlpha2)
    }
    Rectangle {
        id: bevelRect
        objectName: "bevelRect"
        anchors.fill: parent
        radius: skin.cornerRadius / 1.5
        color: "transparent"
        border.color: "#60ffffff"
        border.width: 1
    }
    Effect { target: bevelRect; kind: "SoftGlow"; objectName: "bevelGlowFilter"; settings: ({ color: "#ffffff", strength: 0.6 }) }
    ServerText {
        id: labelDisplay
        anchors.centerIn: parent
        color: "#1e2530"
        font.pixelSize: 15
        font.bold: true
    }

    state: "up"
    states: [
        State { name: "up" },
        State {
            name: "over"
            PropertyChanges { target: skin; fillTop: "#bbbdbd"; fillBottom: "#9fa0a1"; highlightAlpha1: 0.33; highlightAlpha2: 0.33 }
        },
        State {
            name: "down"
            PropertyChanges {
                target: skin; fillTop: "#aaaaaa"; fillBottom: "#929496"; highlightAlpha1: 0.12; highlightAlpha2: 0.12
                shadowDistance: 0; shadowBlur: 0
            }
        },
        State { name: "disabled"; PropertyChanges { target: skin; opacity: 0.5 } }
    ]
}
