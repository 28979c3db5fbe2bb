import QtQuick

// One button of the bar. The launcher hides and shows it through visible
// and includeInLayout together; a button out of the layout takes no room.
// Compact, it is a low, small-lettered button for a narrow bar.
Item {
    id: button
    property string label
    property bool on: false
    property bool includeInLayout: true
    property bool compact: false
    property color tint: "#2f5d8a"
    signal clicked()

    width: includeInLayout ? Math.max(compact ? 34 : 48, caption.implicitWidth + (compact ? 8 : 14)) : 0
    height: compact ? 20 : 36
    opacity: enabled ? 1 : 0.4

    Rectangle {
        anchors.fill: parent
        radius: button.compact ? 4 : 6
        border.color: button.on ? "#ffd34d" : "#6f8fb0"
        border.width: 1
        gradient: Gradient {
            GradientStop { position: 0; color: mouse.pressed ? Qt.darker(button.tint, 1.4) : Qt.lighter(button.tint, mouse.containsMouse ? 1.5 : 1.25) }
            GradientStop { position: 1; color: mouse.pressed ? Qt.darker(button.tint, 1.8) : button.tint }
        }
    }
    Text {
        id: caption
        anchors.centerIn: parent
        text: button.label
        color: button.on ? "#ffd34d" : "#e8f0ff"
        font.pixelSize: button.compact ? 9 : 11
        font.bold: true
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        enabled: button.enabled
        onClicked: button.clicked()
    }
}
