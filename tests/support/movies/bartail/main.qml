import QtQuick
import Quaylight.Platform

Movie {
    Rectangle {
        width: 400; height: 24; radius: 12
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#1f8a4c" }
            GradientStop { position: 1; color: "#5fe08f" }
        }
    }
}
