import QtQuick
import Quaylight.Controls

// "gc-style" loading panel: optional background picture, a hint text and the
// hatch bar. A background that fails to load simply shows nothing.
Item {
    id: skin
    property QtObject hostComponent
    // Skin parts: the panel reads these.
    readonly property Item backgroundImage: backgroundImage
    readonly property Item hintLabel: hintLabel
    readonly property Item barGroup: barGroup
    readonly property Item progressBar: progressBar
    implicitWidth: 360
    implicitHeight: column.implicitHeight + 24

    Image {
        id: backgroundImage
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        visible: status === Image.Ready
    }
    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 24
        spacing: 8
        ServerText {
            id: hintLabel
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("Loading the game...")
            color: "#f0f3f7"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            style: Text.Raised
            styleColor: "#80000000"
        }
        Item {
            id: barGroup
            width: parent.width
            height: 18
            ProgressBar {
                id: progressBar
                anchors.fill: parent
                isAnimatedBar: true
            }
        }
    }
}
