import QtQuick
import Quaylight.Platform

Movie {
    objectName: "oneFrameRoot"
    Rectangle { anchors.fill: parent; color: "#3a8f5c" }
}
