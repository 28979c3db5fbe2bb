import QtQuick
import Quaylight.Platform

Movie {
    Rectangle {
        width: 20; height: 36; radius: 6
        color: "#ffd34d"; border.color: "#fff4c2"; border.width: 2
    }
}
