import QtQuick
import Quaylight.Controls

// The idle image always, the state's image above it (made the first time
// the state is entered), the label on top.
Item {
    id: skin
    property QtObject hostComponent
    implicitWidth: Math.max(21, idleImage.implicitWidth)
    implicitHeight: Math.max(21, idleImage.implicitHeight)

    component StateImage: Image {
        anchors.fill: parent
        smooth: true
        mipmap: true
    }
    component StateLoader: Loader {
        property string partState
        anchors.fill: parent
        active: false
        visible: skin.state === partState
        onLoaded: skin.hostComponent.notifyPartAdded(item)
    }

    StateImage { id: idleImage; objectName: "idleImage" }
    StateLoader { id: overLoader; partState: "over"; sourceComponent: StateImage { objectName: "overImage" } }
    StateLoader { id: downLoader; partState: "down"; sourceComponent: StateImage { objectName: "downImage" } }
    StateLoader { id: disabledLoader; partState: "disabled"; sourceComponent: StateImage { objectName: "disabledImage" } }
    ServerText {
        id: labelDisplay
        objectName: "labelDisplay"
        anchors.centerIn: parent
        color: "#ffffff"
        font.pixelSize: 16
        font.bold: true
        style: Text.Raised
        styleColor: "#80000000"
    }

    state: "up"
    states: [
        State { name: "up" },
        State { name: "over"; StateChangeScript { script: overLoader.active = true } },
        State { name: "down"; StateChangeScript { script: downLoader.active = true } },
        State {
            name: "disabled"
            StateChangeScript { script: disabledLoader.active = true }
            // As one layer, so the images do not show through each other.
            PropertyChanges { target: skin; opacity: 0.5; layer.enabled: true }
        }
    ]
}
