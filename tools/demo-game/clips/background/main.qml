import QtQuick
import Quaylight.Platform

// The launcher's background behind every loading screen.
Movie {
    width: 960; height: 600
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#101a3a" }
            GradientStop { position: 1; color: "#04050f" }
        }
    }
}
