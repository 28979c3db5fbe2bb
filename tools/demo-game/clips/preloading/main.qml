import QtQuick
import Quaylight.Platform

// The launcher's preloading clip: a one-second logo that fades in.
Movie {
    id: root
    width: 960; height: 600
    Rectangle { anchors.fill: parent; color: "#07081c" }
    Text {
        anchors.centerIn: parent
        text: "QUAYLIGHT"
        font.pixelSize: 72; font.bold: true; font.letterSpacing: 12
        color: "#8fd3ff"
        opacity: root.currentFrame / root.totalFrames
    }
}
