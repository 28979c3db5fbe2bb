import QtQuick
import Quaylight.Controls

// A corner tab: one path that fills the button, its label inside. The
// chrome colour tints nothing here: border and label are both excluded.
Item {
    id: skin
    property QtObject hostComponent
    // Skin part: the button reads it.
    readonly property Item labelDisplay: labelDisplay
    implicitWidth: 48
    implicitHeight: 48

    VectorPath {
        id: border
        objectName: "border"
        anchors.fill: parent
        scaleToFit: true
        data: "M 0 0 L 48 0 L 48 48 Q 48 12 0 0 Z"
        fillColor: "#cccccc" // the border keeps its colour: it is excluded from the tint
        strokeColor: "#5a5f66"
        strokeWidth: 1
    }
    ServerText {
        id: labelDisplay
        anchors { right: parent.right; top: parent.top; margins: 6 }
        color: "#1e2530"
        font.pixelSize: 11
        font.bold: true
    }
    state: "up"
    states: [
        State { name: "up" },
        State { name: "over" },
        State { name: "down" },
        State { name: "disabled"; PropertyChanges { target: skin; opacity: 0.5 } }
    ]
}
