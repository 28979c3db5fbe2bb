import QtQuick
import Quaylight.Controls

// A rounded dot whose gradient and glow brighten when highlighted.
Item {
    id: skin
    property QtObject hostComponent
    readonly property var st: hostComponent ? hostComponent.styles : ({})
    readonly property int duration: hostComponent ? hostComponent.effectDuration : 200
    property color ge1: "#bbbbbb"
    property color ge2: "#cccccc"
    property color glowColor: "#aaaaaa"
    property real glowStrength: 1.5
    property int glowQuality: 2
    function tint(c) { st; return hostComponent ? hostComponent.tint(c) : c }
    function num(v, fallback) { return (typeof v === "number" && isFinite(v)) ? v : fallback }

    Effect {
        target: dotRect
        kind: "SoftGlow"
        objectName: "gf"
        settings: ({ color: skin.tint(skin.glowColor), strength: skin.glowStrength, quality: skin.glowQuality })
    }
    Rectangle {
        id: dotRect
        objectName: "dotRect"
        anchors.fill: parent
        radius: skin.num(skin.st.cornerRadius, 2)
        border.color: Qt.darker(skin.tint(skin.ge1), 1.35)
        border.width: 1
        gradient: Gradient {
            GradientStop { objectName: "ge1"; position: 0; color: skin.tint(skin.ge1) }
            GradientStop { objectName: "ge2"; position: 1; color: skin.tint(skin.ge2) }
        }
    }
    states: [
        State { name: "normal" },
        State {
            name: "highlighted"
            PropertyChanges { target: skin; ge1: "#ededed"; ge2: "#ffffff"; glowColor: "#ffffff"; glowStrength: 2; glowQuality: 2 }
        }
    ]
    transitions: Transition {
        ParallelAnimation {
            ColorAnimation { target: skin; properties: "ge1,ge2,glowColor"; duration: skin.duration }
            NumberAnimation { target: skin; property: "glowStrength"; duration: skin.duration }
        }
    }
}
