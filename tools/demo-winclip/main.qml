import QtQuick
import Quaylight.Platform

// The jackpot-win clip: a burst of coins around the jackpot's name and
// amount, and a continue button. The launcher fills the named parts.
Movie {
    id: winClip
    objectName: "demoWinClip"
    width: 640
    height: 400

    Rectangle {
        anchors.fill: parent
        radius: 28
        border.color: "#ffd34d"; border.width: 6
        gradient: Gradient {
            GradientStop { position: 0; color: "#5a1a7a" }
            GradientStop { position: 1; color: "#1a0830" }
        }
    }
    Repeater {
        model: 16
        Rectangle {
            readonly property real angle: (index / 16 + winClip.currentFrame / Math.max(1, winClip.totalFrames) / 4) * 2 * Math.PI
            readonly property real reach: 230 + 20 * Math.sin(winClip.currentFrame / 5 + index)
            x: 320 + Math.cos(angle) * reach - 14
            y: 200 + Math.sin(angle) * reach * 0.62 - 14
            width: 28; height: 28; radius: 14
            color: "#ffd34d"; border.color: "#b8860b"; border.width: 3
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 36
        text: "JACKPOT!"
        color: "#ffd34d"
        font.pixelSize: 64; font.bold: true
        style: Text.Outline; styleColor: "#7a2a00"
        scale: 1 + 0.06 * Math.sin(winClip.currentFrame / 4)
    }
    // The launcher fills the name and the amount as markup made from escaped
    // values, so a server's tags show as written here too.
    Text {
        objectName: "_jackpotNameText"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 128
        width: 560
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.RichText
        color: "#d9c8ff"
        font.pixelSize: 28; font.bold: true
        text: "Jackpot"
    }
    Text {
        objectName: "_jackpotAmountText"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 178
        width: 560
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.RichText
        color: "#7dff9a"
        font.pixelSize: 52; font.bold: true
        style: Text.Outline; styleColor: "#0b3d0b"
        text: "0.00"
    }
    // A simple button: up, over and down displays, one shown at a time.
    Item {
        id: closeButton
        objectName: "_closeButton"
        signal clicked()
        property Item upState: up
        property Item overState: over
        property Item downState: down
        x: 220; y: 300
        width: 200; height: 56
        StateDisplay { id: up; objectName: "upState"; visible: !mouse.containsMouse && !mouse.pressed }
        StateDisplay { id: over; objectName: "overState"; visible: mouse.containsMouse && !mouse.pressed; topColor: "#66cc6a"; bottomColor: "#2e7d32" }
        StateDisplay { id: down; objectName: "downState"; visible: mouse.pressed; topColor: "#1b5e20"; bottomColor: "#4caf50" }
        MouseArea {
            id: mouse
            anchors.fill: parent
            hoverEnabled: true
            onClicked: closeButton.clicked()
        }
    }
}
