import QtQuick
import QtQuick.Window
import Quaylight.Controls
import Quaylight.Lobby

// The application's window: the launcher's place and the shell's own status
// screens. Every element starts hidden; the shell shows each one it needs.
Window {
    id: root
    objectName: "shellWindow"
    width: 1024
    height: 768
    color: "black"
    title: "Quaylight"

    property alias launcherHost: launcherHost
    // The application, set by it: a tap on a message dismisses it.
    property var shell: null

    // Made in this engine, so the launcher and its modules share its types.
    function createLauncher() {
        return launcherComponent.createObject(launcherHost)
    }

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
        visible: false
        property bool includeInLayout: false
    }

    Column {
        objectName: "connectingGroup"
        anchors.centerIn: parent
        visible: false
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
        badge: "!"
        badgeColor: "#d93a2f"
        onTapped: if (root.shell) root.shell.dismissMessage()
    }

    Column {
        objectName: "gameOverGroup"
        anchors.centerIn: parent
        visible: false
        property bool includeInLayout: false
        spacing: 24
        Image {
            objectName: "gameOverImage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 160
            height: 160
            fillMode: Image.PreserveAspectFit
        }
        ServerText {
            objectName: "gameOverLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            horizontalAlignment: Text.AlignHCenter
            color: "white"
            font.pixelSize: 22
        }
    }
}
