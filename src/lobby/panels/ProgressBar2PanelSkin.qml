import QtQuick
import Quaylight.Controls

// "ex-style" loading panel: the three-piece bar alone.
Item {
    property QtObject hostComponent
    implicitWidth: 360
    implicitHeight: 32
    ProgressBar2 {
        objectName: "progressBar"
        anchors.fill: parent
    }
}
