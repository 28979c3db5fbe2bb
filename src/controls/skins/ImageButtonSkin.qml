import QtQuick
import Quaylight.Controls

// The idle image always, the state's image above it (made the first time
// the state is entered), the label on top.
Item {
    id: skin
    property QtObject hostComponent
    // Skin parts: the button reads these; a state's image arrives when its state is first entered.
    readonly property Item idleImage: idleImage
    readonly property Item overImage: overLoader.item
    readonly property Item downImage: downLoader.item
    readonly property Item disabledImage: disabledLoader.item
    readonly property Item labelDisplay: labelDisplay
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
    }

    StateImage { id: idleImage }
    StateLoader { id: overLoader; partState: "over"; sourceComponent: StateImage {} }
    StateLoader { id: downLoader; partState: "down"; sourceComponent: StateImage {} }
    StateLoader { id: disabledLoader; partState: "disabled"; sourceComponent: StateImage {} }
    ServerText {
        id: labelDisplay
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
