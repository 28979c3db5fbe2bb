import QtQuick
import Quaylight.Controls

// A plain gradient bar with a warm edge; its bar has no hatch fill.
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
    Connections {
        target: skin.hostComponent
        function onDisplayUpdated() {
            const r = skin.num(skin.st.cornerRadius, 5)
            if (r !== skin.cornerRadius)
                skin.cornerRadius = r
        }
    }

    Rectangle {
        id: track
        objectName: "track"
        anchors.fill: parent
        radius: skin.cornerRadius
        color: "#22262c"
        border.color: "#0e1013"
    }
    Item {
        id: bar
        width: Math.round(parent.width * skin.fraction)
        height: parent.height
        clip: true
        Rectangle {
            id: barFace
            width: skin.width
            height: parent.height
            radius: skin.cornerRadius
            gradient: Gradient {
                GradientStop { position: 0; color: "#ffd27a" }
                GradientStop { position: 0.5; color: "#f39c28" }
                GradientStop { position: 1; color: "#b8620f" }
            }
        }
        Rectangle {
            id: redRect
            objectName: "redRect"
            anchors.right: parent.right
            width: Math.min(4, parent.width)
            height: parent.height
            radius: 2
            color: "#e4402a"
        }
    }
    Effect { target: bar; kind: "SoftGlow"; settings: ({ color: "#f39c28", strength: 1 }) }
}
