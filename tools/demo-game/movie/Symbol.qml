import QtQuick

// One reel symbol, drawn: cherry, lemon, orange, plum, bar, seven, star.
Item {
    id: symbol
    property int kind: 0
    property bool lit: false
    width: 150
    height: 130

    readonly property var fills: ["#e0304a", "#f5d63d", "#f59a2e", "#8e4ad8", "#f2c641", "#e8283c", "#7fd0ff"]

    Rectangle {
        anchors.fill: parent
        anchors.margins: 6
        radius: 14
        border.width: symbol.lit ? 5 : 2
        border.color: symbol.lit ? "#fff3a0" : "#40304a"
        gradient: Gradient {
            GradientStop { position: 0; color: symbol.lit ? "#fffbe6" : "#fdf8ff" }
            GradientStop { position: 1; color: symbol.lit ? "#ffe58a" : "#d9d0e6" }
        }
    }

    // Fruit: round bodies with a leaf.
    Item {
        anchors.centerIn: parent
        width: 90; height: 90
        visible: symbol.kind <= 3
        Rectangle {
            visible: symbol.kind === 0
            x: 8; y: 38; width: 40; height: 40; radius: 20
            gradient: Gradient { GradientStop { position: 0; color: "#ff6b7d" } GradientStop { position: 1; color: "#a3142a" } }
        }
        Rectangle {
            visible: symbol.kind === 0
            x: 44; y: 44; width: 40; height: 40; radius: 20
            gradient: Gradient { GradientStop { position: 0; color: "#ff6b7d" } GradientStop { position: 1; color: "#a3142a" } }
        }
        Rectangle {
            visible: symbol.kind === 0
            x: 44; y: 6; width: 6; height: 42; rotation: 25; color: "#3f7a2a"
        }
        Rectangle {
            visible: symbol.kind > 0
            anchors.centerIn: parent
            width: symbol.kind === 1 ? 84 : 74
            height: symbol.kind === 1 ? 60 : 74
            radius: height / 2
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.lighter(symbol.fills[symbol.kind], 1.4) }
                GradientStop { position: 1; color: Qt.darker(symbol.fills[symbol.kind], 1.5) }
            }
        }
        Rectangle {
            visible: symbol.kind > 0
            x: 50; y: 2; width: 24; height: 12; radius: 6; rotation: -20; color: "#4c9a2f"
        }
    }

    // The bar is a gold plate; seven and star are glyphs.
    Rectangle {
        anchors.centerIn: parent
        visible: symbol.kind === 4
        width: 112; height: 50; radius: 8
        border.color: "#6a3b00"; border.width: 3
        gradient: Gradient { GradientStop { position: 0; color: "#ffe27a" } GradientStop { position: 1; color: "#c27a12" } }
        Text { anchors.centerIn: parent; text: "BAR"; font.pixelSize: 34; font.bold: true; color: "#4a1a00" }
    }
    Text {
        anchors.centerIn: parent
        visible: symbol.kind >= 5
        text: symbol.kind === 5 ? "7" : "\u2605"
        font.pixelSize: symbol.kind === 5 ? 96 : 84
        font.bold: true
        color: symbol.fills[symbol.kind]
        style: Text.Outline
        styleColor: "#3a1020"
    }
}
