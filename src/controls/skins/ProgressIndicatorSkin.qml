import QtQuick
import Quaylight.Controls

// The dots in a row over an optional background.
Item {
    id: skin
    property QtObject hostComponent
    // Skin part: the indicator reads it.
    readonly property Item contentGroup: contentGroup
    readonly property var st: hostComponent ? hostComponent.styles : ({})
    readonly property bool hasBackground: typeof st.backgroundColor === "number" && isFinite(st.backgroundColor)
    implicitWidth: contentGroup.implicitWidth + 16
    implicitHeight: contentGroup.implicitHeight + 16

    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        visible: skin.hasBackground
        radius: 6
        color: {
            const rgb = skin.hasBackground ? skin.st.backgroundColor : 0
            const a = typeof skin.st.backgroundAlpha === "number" ? skin.st.backgroundAlpha : 1
            return Qt.rgba(((rgb >> 16) & 255) / 255, ((rgb >> 8) & 255) / 255, (rgb & 255) / 255, a)
        }
    }
    Row {
        id: contentGroup
        anchors.centerIn: parent
        spacing: 5
    }
    states: [
        State { name: "normal" },
        State { name: "disabled"; PropertyChanges { target: skin; opacity: 0.5 } }
    ]
}
