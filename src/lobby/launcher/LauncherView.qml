import QtQuick
import Quaylight.Controls

// The launcher's layout: the game area under the menu bar, the busy
// indicator, the game-over label and the windows that end or pause a
// session. Server texts are shown as plain text.
Item {
    id: view
    anchors.fill: parent

    // Where the game area starts: under a shown bar that does not overlay it.
    property real gameTopInset: 0

    signal closeRequested()
    signal barHoverChanged(bool hovered)
    signal menuRootClicked()

    component WindowButton: ImageButton {
        skinClass: Qt.createComponent("qrc:/Quaylight/Controls/LauncherButtonSkin2.qml")
        width: Math.max(120, implicitWidth)
        height: 34
    }

    Rectangle {
        anchors.fill: parent
        color: "#101418"
    }

    Item {
        id: gameContainerGroup
        objectName: "gameContainerGroup"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: parent.bottom }
        anchors.topMargin: view.gameTopInset
    }

    // The bar movie goes here; its host sets the height to the bar's.
    Item {
        id: menuBarGroup
        objectName: "menuBarGroup"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: implicitHeight
        HoverHandler {
            onHoveredChanged: view.barHoverChanged(hovered)
        }
    }

    // While the bar is hidden: the tab that brings it back.
    Item {
        objectName: "menuBarRootGroup"
        visible: false
        anchors { horizontalCenter: parent.horizontalCenter; top: parent.top }
        width: 56; height: 14
        Rectangle {
            objectName: "menuBarRootButton"
            anchors.fill: parent
            anchors.topMargin: -6
            radius: 6
            color: rootHover.hovered ? "#55657a" : "#3a4450"
            border.color: "#ffd34d"
            opacity: 0.9
            Text {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 3
                text: "\u25be"
                color: "#ffd34d"
                font.pixelSize: 12
            }
        }
        HoverHandler { id: rootHover }
        TapHandler { onTapped: view.menuRootClicked() }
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
        width: Math.min(parent.width - 40, 380)
        height: 240
        visible: false
        Column {
            anchors.fill: parent
            anchors.margins: 14
            spacing: 14
            Text {
                objectName: "realtyInfoLabel"
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                lineHeight: 1.25
                color: "#1c2026"
                font.pixelSize: 15
            }
            WindowButton {
                objectName: "continueGameButton"
                anchors.horizontalCenter: parent.horizontalCenter
            }
        }
    }

    WindowPanel {
        objectName: "sessionExpiredWindow"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 400)
        height: 215
        visible: false
        Column {
            anchors.fill: parent
            anchors.margins: 14
            spacing: 8
            Text {
                objectName: "sessionCountdownHintLabel1"
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: "#1c2026"
                font.pixelSize: 16
                font.bold: true
            }
            Text {
                objectName: "sessionCountdownHintLabel2"
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: "#3a4150"
                font.pixelSize: 14
            }
            Text {
                objectName: "sessionCountdownTimerLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                color: "#c0392b"
                font.pixelSize: 34
                font.bold: true
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                WindowButton { objectName: "cancelGameButton" }
                WindowButton { objectName: "endGameButton" }
            }
        }
    }

    // A game-server call has long gone unanswered: wait on, or end the game.
    WindowPanel {
        objectName: "serverSlowWindow"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 400)
        height: 190
        visible: false
        Column {
            anchors.fill: parent
            anchors.margins: 14
            spacing: 14
            Text {
                objectName: "serverSlowInfoLabel"
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: "#1c2026"
                font.pixelSize: 16
            }
            WindowButton {
                objectName: "serverSlowEndButton"
                anchors.horizontalCenter: parent.horizontalCenter
            }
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
