import QtQuick
import Quaylight.Platform

// A game's main movie with a declared 800 x 600 stage.
Movie {
    objectName: "gameRoot"
    width: 800
    height: 600
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#6b1d5e" }
            GradientStop { position: 1; color: "#241030" }
        }
    }
    Rectangle { x: 0; y: 0; width: 40; height: 40; color: "#f2c641" }
    Rectangle { x: 760; y: 560; width: 40; height: 40; color: "#41c6f2" }
}
