import QtQuick
import Quaylight.Platform

Movie {
    Rectangle {
        width: 400; height: 24; radius: 12
        color: "#1b2430"; border.color: "#4a5a70"; border.width: 2
    }
}
