import QtQuick
import Quaylight.Platform

// A win clip with every named part, the close button's label in each of its
// three state displays.
Movie {
    width: 400
    height: 300
    Rectangle { anchors.fill: parent; radius: 18; color: "#2a1846"; border.color: "#f5c542"; border.width: 4 }
    Movie {
        objectName: "texts"
        anchors.fill: parent
        Text { objectName: "_jackpotNameText"; y: 60; width: 400; horizontalAlignment: Text.AlignHCenter; color: "#f5c542"; font.pixelSize: 30 }
        Text { objectName: "_jackpotAmountText"; y: 120; width: 400; color: "#ffffff"; font.pixelSize: 40; wrapMode: Text.WordWrap }
    }
    Item {
        id: button
        objectName: "_closeButton"
        signal clicked()
        x: 130; y: 220; width: 140; height: 44
        MouseArea { anchors.fill: parent; onClicked: button.clicked() }
        property Item upState: Rectangle { parent: button; anchors.fill: parent; radius: 8; color: "#3f8f3a"; Item {} Text { anchors.centerIn: parent; color: "white"; font.bold: true } }
        property Item overState: Rectangle { visible: false; Item {} Text {} }
        property Item downState: Rectangle { visible: false; Item {} Text {} }
    }
}
