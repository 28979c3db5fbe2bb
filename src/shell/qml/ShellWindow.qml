import QtQuick
import QtQuick.Window
import Quaylight.Controls
import Quaylight.Lobby
import Quaylight.Shell

// The application's window: the launcher's place and the shell's own status
// screens, bound to the application's screen state. Every element starts
// hidden; the shell shows each one it needs.
Window {
    id: root
    objectName: "shellWindow"
    width: 1024
    height: 768
    color: "black"
    title: "Quaylight"

    // The application, set by it: a tap on a message dismisses it.
    required property QtObject shell
    required property ShellScreen screen

    // Where the launcher goes, and how one is made: in this engine, so the
    // launcher and its modules share its types.
    Binding { target: root.screen; property: "launcherHost"; value: launcherHost }
    Binding { target: root.screen; property: "launcherComponent"; value: launcherComponent }

    Component {
        id: launcherComponent
        Launcher {
            objectName: "launcher"
            anchors.fill: parent
        }
    }

    Item {
        id: launcherHost
        objectName: "launcherHost"
        anchors.fill: parent
    }

    StatusSpinner {
        objectName: "preloaderIndicator"
        anchors.centerIn: parent
        visible: root.screen.busy
        property bool includeInLayout: false
    }

    Column {
        objectName: "connectingGroup"
        anchors.centerIn: parent
        visible: root.screen.connecting
        property bool includeInLayout: false
        spacing: 16
        StatusSpinner { anchors.horizontalCenter: parent.horizontalCenter }
        Text {
            objectName: "connectingLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Connecting to the lobby..."
            color: "white"
            font.pixelSize: 20
        }
    }

    StatusMessage {
        objectName: "infoGroup"
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 720)
        imageName: "infoImage"
        labelName: "infoLabel"
        text: root.screen.infoText
        visible: root.screen.infoShown
        badge: "i"
        badgeColor: "#2f7bd9"
        onTapped: if (root.shell) root.shell.dismissMessage()
    }

    StatusMessage {
        objectName: "errorGroup"
        anchors.centerIn: parent
        width: Math.min(root.width - 40, 720)
        imageName: "errorImage"
        labelName: "errorLabel"
        text: root.screen.errorText
        visible: root.screen.errorShown
        badge: "!"
        badgeColor: "#d93a2f"
        onTapped: if (root.shell) root.shell.dismissMessage()
    }

    Column {
        objectName: "gameOverGroup"
        anchors.centerIn: parent
        visible: root.screen.gameOverShown
        property bool includeInLayout: false
        spacing: 24
        Image {
            objectName: "gameOverImage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 160
            height: 160
            fillMode: Image.PreserveAspectFit
            // Read when the screen first shows, not with every start.
            source: visible ? "logo.png" : ""
        }
        ServerText {
            objectName: "gameOverLabel"
            text: root.screen.gameOverText
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            color: "white"
            font.pixelSize: 22
        }
    }
}
