import QtQuick
import QtQuick.Controls
import Quaylight.Controls

// The close symbol's tooltip in the message window, in the declared tooltip
// style where the host declared one. A file of its own, loaded by URL when a
// window first shows, so that Qt's controls are not loaded with every hidden
// window of the launcher.
Item {
    id: holder
    property string text
    property bool hovered: false

    ToolTip {
        id: closeTip
        objectName: "closeToolTip"
        visible: holder.hovered && holder.text !== ""
        text: holder.text
        contentItem: Text {
            text: closeTip.text
            textFormat: Text.PlainText
            color: ToolTipStyle.declared ? ToolTipStyle.color : closeTip.palette.toolTipText
            font.pixelSize: ToolTipStyle.declared ? ToolTipStyle.fontSize : closeTip.font.pixelSize
        }
        background: Rectangle {
            color: ToolTipStyle.declared
                   ? Qt.rgba(ToolTipStyle.backgroundColor.r, ToolTipStyle.backgroundColor.g,
                             ToolTipStyle.backgroundColor.b, ToolTipStyle.backgroundAlpha)
                   : closeTip.palette.toolTipBase
            radius: ToolTipStyle.declared ? ToolTipStyle.cornerRadius : 0
        }
    }
}
