import QtQuick
import Quaylight.Controls

// One ticket number over the running game: a framed label with a soft shadow
// and glow. The container places and numbers the tickets.
Item {
    id: ticket
    property alias label: ticketLabel.text
    property int color: 0xffffff
    property int fontSize: 14
    property string textAlign: "left"
    implicitWidth: frame.width
    implicitHeight: frame.height

    function rgb(value) {
        const v = value & 0xffffff
        return Qt.rgba(((v >> 16) & 0xff) / 255, ((v >> 8) & 0xff) / 255, (v & 0xff) / 255, 1)
    }

    Effect { target: frame; kind: "SoftShadow"; settings: ({ distance: 2, blur: 6 }) }
    Effect { target: frame; kind: "SoftGlow"; settings: ({ strength: 1 }) }
    Rectangle {
        id: frame
        width: ticketLabel.implicitWidth + 14
        height: ticketLabel.implicitHeight + 6
        radius: 4
        color: "#b0101820"
        border.width: 1
        border.color: "#e8c25a"
        ServerText {
            id: ticketLabel
            objectName: "ticketLabel"
            anchors.centerIn: parent
            color: ticket.rgb(ticket.color)
            font.pixelSize: ticket.fontSize > 0 ? ticket.fontSize : 14
            font.bold: true
            horizontalAlignment: ticket.textAlign === "right" ? Text.AlignRight : Text.AlignLeft
        }
    }
}
