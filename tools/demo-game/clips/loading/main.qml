import QtQuick
import Quaylight.Platform

// The game's loading clip: the title over a turning wheel of dots.
Movie {
    id: root
    width: 640; height: 360
    Rectangle {
        anchors.fill: parent; radius: 24
        gradient: Gradient {
            GradientStop { position: 0; color: "#3a1260" }
            GradientStop { position: 1; color: "#160a30" }
        }
        border.color: "#ffd34d"; border.width: 4
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter; y: 60
        text: "LUCKY ORCHARD"; color: "#ffd34d"
        font.pixelSize: 48; font.bold: true; style: Text.Outline; styleColor: "#7a2a00"
    }
    Repeater {
        model: 12
        Rectangle {
            readonly property real angle: (index / 12 + root.currentFrame / root.totalFrames) * 2 * Math.PI
            x: 320 + Math.cos(angle) * 70 - 8; y: 230 + Math.sin(angle) * 70 - 8
            width: 16; height: 16; radius: 8
            color: Qt.hsla(index / 12, 0.8, 0.6, 1)
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter; y: 318
        text: "LOADING"; color: "#c8b8ff"; font.pixelSize: 18; font.letterSpacing: 4
    }
}
