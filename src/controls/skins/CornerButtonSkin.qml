import QtQuick
import Quaylight.Controls

// A corner tab: one path that fills the button, its label inside.
Item {
    id: skin
    property QtObject hostComponent
    readonly property var st: hostComponent ? hostComponent.styles : ({})
    function tint(c) { st; return hostComponent ? hostComponent.tint(c) : c }
    implicitWidth: 48
    implicitHeight: 48

    VectorPath {
        id: border
        objectName: "border"
        anchors.fill: parent
        scaleToFit: true
        data: "M 0 0 L 48 0 L 48 48 Q 48 12 0 0 Z"
        fillColor: skin.tint("#cccccc")
        strokeColor: "#5a5f66"
        strokeWidth: 1
    }
    Text {
        id: labelDisplay
        objectName: "labelDisplay"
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
