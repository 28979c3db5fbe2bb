import QtQuick
import Quaylight.Controls

// The hatch progress bar: a dark track, the striped bar over a tinted base,
// a gloss and an optional raised or sunk border.
Item {
    id: skin
    property QtObject hostComponent
    // Skin part: the bar reads it.
    readonly property Item bar: bar
    readonly property var st: hostComponent ? hostComponent.styles : ({})
    readonly property real fraction: {
        if (!hostComponent || hostComponent.maximum <= hostComponent.minimum)
            return 0
        return Math.max(0, Math.min(1, (hostComponent.value - hostComponent.minimum)
                                      / (hostComponent.maximum - hostComponent.minimum)))
    }
    property real cornerRadius: 5
    implicitWidth: 200
    implicitHeight: 18

    function num(v, fallback) { return (typeof v === "number" && isFinite(v)) ? v : fallback }
    function tint(c) { st; return hostComponent ? hostComponent.tint(c) : c }
    function flag(v) { return v === true || v === "true" }
    function updateDisplay() {
        const r = num(st.cornerRadius, 5)
        if (r !== cornerRadius)
            cornerRadius = r
        barHatchFill.hatchInterval = st.hatchInterval
        const visible = flag(st.borderVisible), sunk = flag(st.sink)
        borderRaise.visible = visible && !sunk
        borderSink.visible = visible && sunk
    }
    Connections {
        target: skin.hostComponent
        function onDisplayUpdated() { skin.updateDisplay() }
    }
    Component.onCompleted: updateDisplay()

    Rectangle {
        id: track
        objectName: "track"
        anchors.fill: parent
        radius: skin.cornerRadius
        opacity: skin.num(skin.st.trackAlpha, 0.7)
        gradient: Gradient {
            GradientStop { position: 0; color: "#1b1e23" }
            GradientStop { position: 1; color: "#34383f" }
        }
    }
    Rectangle {
        id: trackFillRaise
        objectName: "trackFillRaise"
        anchors.fill: parent
        anchors.margins: 1
        radius: Math.max(0, skin.cornerRadius - 1)
        gradient: Gradient {
            GradientStop { position: 0; color: "#24000000" }
            GradientStop { position: 0.6; color: "#00000000" }
            GradientStop { position: 1; color: "#18ffffff" }
        }
    }
    Item {
        id: barMask
        objectName: "barMask"
        width: Math.round(parent.width * skin.fraction)
        height: parent.height
        clip: true

        Rectangle {
            id: barFillRaise
            objectName: "barFillRaise"
            width: barMask.width
            height: barMask.height
            radius: skin.cornerRadius
            gradient: Gradient {
                GradientStop { position: 0; color: skin.tint("#8a8a8a") }
                GradientStop { position: 1; color: skin.tint("#5c5c5c") }
            }
        }
        FillRect {
            id: bar
            width: barMask.width
            height: barMask.height
            radius: skin.cornerRadius
            chromeColor: skin.st.chromeColor
            fill: HatchFill { id: barHatchFill }
        }
    }
    Rectangle {
        id: lowlightRaise
        objectName: "lowlightRaise"
        anchors.fill: parent
        radius: skin.cornerRadius
        gradient: Gradient {
            GradientStop { position: 0.7; color: "#00000000" }
            GradientStop { position: 1; color: "#33000000" }
        }
    }
    Rectangle {
        id: highlightRaise
        objectName: "highlightRaise"
        x: 1; y: 1
        width: parent.width - 2
        height: Math.max(0, parent.height / 2 - 1)
        radius: Math.max(0, skin.cornerRadius - 1)
        gradient: Gradient {
            GradientStop { position: 0; color: "#55ffffff" }
            GradientStop { position: 1; color: "#08ffffff" }
        }
    }
    Rectangle {
        id: borderRaise
        objectName: "borderRaise"
        anchors.fill: parent
        visible: false
        radius: skin.cornerRadius
        color: "transparent"
        border.color: "#b0ffffff"
        border.width: 1
    }
    Rectangle {
        id: borderSink
        objectName: "borderSink"
        anchors.fill: parent
        visible: false
        radius: skin.cornerRadius
        color: "transparent"
        border.color: "#c0000000"
        border.width: 1
    }
}
