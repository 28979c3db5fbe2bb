import QtQuick
import Quaylight.Controls

// "e-style" loading panel: a fixed display that keeps moving while the game
// loads, without a measured figure.
Item {
    property QtObject hostComponent
    implicitWidth: 160
    implicitHeight: 48
    ProgressIndicator {
        anchors.centerIn: parent
        width: 120
        height: 24
    }
}
