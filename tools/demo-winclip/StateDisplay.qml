import QtQuick
import Quaylight.Controls

// One state of the close button: its plate first, its label second (the
// launcher writes the label into the second child).
Item {
    id: display
    property color topColor: "#4caf50"
    property color bottomColor: "#1b5e20"
    anchors.fill: parent
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        border.color: "#fff3b0"; border.width: 2
        gradient: Gradient {
            GradientStop { position: 0; color: display.topColor }
            GradientStop { position: 1; color: display.bottomColor }
        }
    }
    ServerText {
        anchors.centerIn: parent
        text: "CONTINUE"
        color: "white"
        font.pixelSize: 20; font.bold: true; font.letterSpacing: 2
        style: Text.Outline; styleColor: "#0b3d0b"
    }
}
