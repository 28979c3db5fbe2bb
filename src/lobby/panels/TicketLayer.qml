import QtQuick
import Quaylight.Lobby

// The ticket numbers over the running game, one Ticket per row of the
// container's model, each at its point: its left end there, or its right
// end for a right-aligned one, centred on it vertically.
Item {
    id: layer
    required property TicketModel tickets
    anchors.fill: parent
    z: 1

    Repeater {
        model: layer.tickets
        delegate: Ticket {
            required property int index
            required property string labelText
            required property bool shown
            required property real pointX
            required property real pointY
            required property bool rightAligned
            required property int labelColor
            required property int labelFontSize
            objectName: "ticket"
            label: labelText
            x: rightAligned ? pointX - width : pointX
            y: pointY - Math.trunc(height / 2)
            visible: shown
            color: labelColor
            fontSize: labelFontSize
            textAlign: rightAligned ? "right" : "left"
        }
    }
}
