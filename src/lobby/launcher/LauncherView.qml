import QtQuick
import Quaylight.Controls

// The launcher's layout: the game area under the menu bar, the busy
// indicator, the game-over label and the windows that end or pause a
// session. Server texts are shown as plain text.
Item {
    id: view
    anchors.fill: parent

    signal closeRequested()

    Rectangle {
        anchors.fill: parent
        color: "#101418"
    }

    Item {
        id: menuBarGroup
        objectName: "menuBarGroup"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: childrenRect.height
    }

    Item {
        objectName: "menuBarRootGroup"
        visible: false
        anchors { right: parent.right; top: parent.top }
        width: 24; height: 24
        Rectangle {
            objectName: "menuBarRootButton"
            anchors.fill: parent
            radius: 4
            color: "#3a4450"
        }
    }

    Item {
        id: gameContainerGroup
        objectName: "gameContainerGroup"
        anchors { left: parent.left; right: parent.right; top: menuBarGroup.bottom; bottom: parent.bottom }
    }

    ProgressIndicator {
        objectName: "preloaderIndicator"
        anchors.centerIn: parent
        width: 64; height: 64
        visible: false
        isActive: visible
    }

    Text {
        objectName: "gameOverLabel"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 640)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 28
        font.bold: true
        visible: false
    }

    WindowPanel {
        objectName: "closeGameWindow"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 420)
        height: 200
        visible: false
        Text {
            objectName: "closeGameInfoLabel"
            anchors.fill: parent
            anchors.margins: 12
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: "#1c2026"
            font.pixelSize: 16
        }
    }

    WindowPanel {
        objectName: "realtyStatWindow"
        anchors.centerIn: parent
        width: 360; height: 200
        visible: false
        Text { objectName: "realtyInfoLabel"; textFormat: Text.PlainText; color: "white" }
        Item { objectName: "continueGameButton" }
    }

    WindowPanel {
        objectName: "sessionExpiredWindow"
        anchors.centerIn: parent
        width: 360; height: 220
        visible: false
        Column {
            Text { objectName: "sessionCountdownHintLabel1"; textFormat: Text.PlainText; color: "white" }
            Text { objectName: "sessionCountdownHintLabel2"; textFormat: Text.PlainText; color: "white" }
            Text { objectName: "sessionCountdownTimerLabel"; textFormat: Text.PlainText; color: "white" }
            Item { objectName: "cancelGameButton" }
            Item { objectName: "endGameButton" }
        }
    }

    // The small close button in the corner.
    Rectangle {
        objectName: "closeButton"
        anchors { right: parent.right; bottom: parent.bottom; margins: 6 }
        width: 22; height: 22; radius: 11
        color: closeArea.containsMouse ? "#c0392b" : "#5a2a2a"
        opacity: 0.8
        Text { anchors.centerIn: parent; text: "\u00d7"; color: "white"; font.pixelSize: 16 }
        MouseArea {
            id: closeArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: view.closeRequested()
        }
    }
}
