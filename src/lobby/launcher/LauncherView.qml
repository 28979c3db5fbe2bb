import QtQuick
import Quaylight.Controls
import Quaylight.Lobby

// The launcher's layout: the game area under the menu bar, the busy
// indicator, the game-over label and the windows that end or pause a
// session, all bound to what the launcher sets on this layout. Server texts
// are shown as plain text.
LauncherLayout {
    id: view
    anchors.fill: parent
    gameGroup: gameContainerGroup
    barGroup: menuBarGroup

    component WindowButton: ImageButton {
        skinClass: Qt.createComponent("qrc:/Quaylight/Controls/LauncherButtonSkin2.qml")
        width: Math.max(120, implicitWidth)
        height: 34
    }

    // A panel that follows its window's state: shown and hidden on request,
    // reporting whether it is on the screen and when it closes.
    component LauncherPanel: WindowPanel {
        id: panel
        property LauncherWindow model: null
        title: model ? model.title : ""
        visible: false
        onShownChanged: if (model) model.shown = shown
        onClose: if (model) model.closed()
        Connections {
            target: panel.model
            function onShowRequested() { panel.show() }
            function onHideRequested() { panel.hide() }
            function onDropRequested() { panel.visible = false }
        }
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
        visible: view.barTabShown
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
        visible: view.busy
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
        text: view.gameOverText
        visible: view.gameOverShown
    }

    LauncherPanel {
        objectName: "closeGameWindow"
        model: view.closeGameWindow
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 420)
        // A long failure text makes the window taller, up to the screen's
        // height; what still does not fit ends in an ellipsis inside it.
        // 64 is the skin's title bar and its margins above and below the content.
        height: Math.min(parent.height - 40, Math.max(200, closeGameInfoLabel.implicitHeight + 24 + 64))
        Text {
            id: closeGameInfoLabel
            objectName: "closeGameInfoLabel"
            text: view.closeGameWindow.text
            anchors.fill: parent
            anchors.margins: 12
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: "#1c2026"
            font.pixelSize: 16
        }
    }

    LauncherPanel {
        objectName: "realtyStatWindow"
        model: view.realtyStatWindow
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 380)
        height: 240
        Column {
            anchors.fill: parent
            anchors.margins: 14
            spacing: 14
            Text {
                objectName: "realtyInfoLabel"
                text: view.realtyStatWindow.text
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                lineHeight: 1.25
                color: "#1c2026"
                font.pixelSize: 15
            }
            WindowButton {
                objectName: "continueGameButton"
                label: view.realtyStatWindow.acceptLabel
                onClicked: view.realtyStatWindow.accepted()
                anchors.horizontalCenter: parent.horizontalCenter
            }
        }
    }

    LauncherPanel {
        objectName: "sessionExpiredWindow"
        model: view.sessionExpiredWindow
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 400)
        height: 215
        Column {
            anchors.fill: parent
            anchors.margins: 14
            spacing: 8
            Text {
                objectName: "sessionCountdownHintLabel1"
                text: view.sessionExpiredWindow.text
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: "#1c2026"
                font.pixelSize: 16
                font.bold: true
            }
            Text {
                objectName: "sessionCountdownHintLabel2"
                text: view.sessionExpiredWindow.hint
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: "#3a4150"
                font.pixelSize: 14
            }
            Text {
                objectName: "sessionCountdownTimerLabel"
                text: view.sessionExpiredWindow.counter
                anchors.horizontalCenter: parent.horizontalCenter
                textFormat: Text.PlainText
                color: "#c0392b"
                font.pixelSize: 34
                font.bold: true
            }
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 12
                WindowButton {
                    objectName: "cancelGameButton"
                    label: view.sessionExpiredWindow.acceptLabel
                    onClicked: view.sessionExpiredWindow.accepted()
                }
                WindowButton {
                    objectName: "endGameButton"
                    label: view.sessionExpiredWindow.declineLabel
                    onClicked: view.sessionExpiredWindow.declined()
                }
            }
        }
    }

    // A game-server call has long gone unanswered: wait on, or end the game.
    LauncherPanel {
        objectName: "serverSlowWindow"
        model: view.serverSlowWindow
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 400)
        height: 190
        Column {
            anchors.fill: parent
            anchors.margins: 14
            spacing: 14
            Text {
                objectName: "serverSlowInfoLabel"
                text: view.serverSlowWindow.text
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: "#1c2026"
                font.pixelSize: 16
            }
            WindowButton {
                objectName: "serverSlowEndButton"
                label: view.serverSlowWindow.declineLabel
                onClicked: view.serverSlowWindow.declined()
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
