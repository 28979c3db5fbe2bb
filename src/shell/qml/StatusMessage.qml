import QtQuick
import Quaylight.Controls

// A message screen: a round badge picture above a centred text.
Column {
    id: group
    property string imageName
    property string labelName
    property string badge
    property color badgeColor
    property string text
    property bool includeInLayout: false
    signal tapped()

    visible: false
    spacing: 20

    Rectangle {
        objectName: group.imageName
        anchors.horizontalCenter: parent.horizontalCenter
        width: 72
        height: 72
        radius: 36
        color: group.badgeColor
        Text {
            anchors.centerIn: parent
            text: group.badge
            color: "white"
            font.pixelSize: 44
            font.bold: true
        }
    }
    ServerText {
        objectName: group.labelName
        text: group.text
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: "white"
        font.pixelSize: 20
    }
    TapHandler { onTapped: group.tapped() }
}
