import QtQuick
import Quaylight.Controls

// "ex-style" loading panel: the three-piece bar alone.
Item {
    property QtObject hostComponent
    // Skin part: the panel reads it.
    readonly property Item progressBar: progressBar
    implicitWidth: 360
    implicitHeight: 32
    ProgressBar2 {
        id: progressBar
        anchors.fill: parent
    }
}
