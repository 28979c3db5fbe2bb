import QtQuick
import Quaylight.Controls
import "Money.js" as Money

// The jackpots the launcher hands over, one at a time, each shown for the
// profile's rotate interval. Amounts arrive in cents. The amount always
// shows whole (shrunk when it must be); the name gives way and is elided.
Item {
    id: ticker
    property int rotateSeconds: 5
    property string currency: ""
    property int current: 0
    property bool compact: false
    readonly property int count: jackpots.count
    readonly property var shown: jackpots.count > 0 ? jackpots.get(Math.min(current, jackpots.count - 1)) : null
    width: 300
    height: 36
    clip: true

    ListModel { id: jackpots }

    // Returns the row of the jackpot, adding it when new.
    function update(id, name, cents) {
        for (var i = 0; i < jackpots.count; ++i) {
            if (jackpots.get(i).jackpotId === id) {
                jackpots.setProperty(i, "name", String(name))
                jackpots.setProperty(i, "cents", cents)
                return i
            }
        }
        jackpots.append({ jackpotId: id, name: String(name), cents: cents })
        return jackpots.count - 1
    }

    function amountText(cents) {
        return Money.fromCents(cents)
    }

    Rectangle {
        anchors.fill: parent
        radius: ticker.compact ? 4 : 8
        border.color: "#b43996"
        border.width: ticker.compact ? 1 : 2
        gradient: Gradient {
            GradientStop { position: 0; color: "#640955" }
            GradientStop { position: 0.5; color: "#510543" }
            GradientStop { position: 1; color: "#3e0232" }
        }
    }
    Text {
        visible: jackpots.count === 0
        anchors.centerIn: parent
        text: "JACKPOT"
        color: "#ffff7d"
        font.pixelSize: ticker.compact ? 12 : 14; font.bold: true; font.letterSpacing: 3
    }
    // The amount takes what it needs (at most the whole field less a little
    // room for the name); the name has the rest.
    readonly property real inner: width - 12
    readonly property int gap: ticker.compact ? 6 : 8
    ServerText {
        id: nameText
        objectName: "jackpotName"
        visible: jackpots.count > 0
        x: (ticker.width - width - ticker.gap - amountText.width) / 2
        width: Math.min(implicitWidth, Math.max(0, ticker.inner - ticker.gap - amountText.width))
        height: ticker.height
        verticalAlignment: Text.AlignVCenter
        text: ticker.shown ? ticker.shown.name.toUpperCase() : ""
        color: "#ffff7d"
        font.pixelSize: ticker.compact ? 11 : 12; font.bold: true
        elide: Text.ElideRight
    }
    ServerText {
        id: amountText
        objectName: "jackpotAmount"
        visible: jackpots.count > 0
        x: nameText.x + nameText.width + ticker.gap
        width: Math.min(implicitWidth, ticker.inner * (nameText.text === "" ? 1 : 0.7))
        height: ticker.height
        verticalAlignment: Text.AlignVCenter
        text: ticker.shown ? Money.withCurrency(ticker.currency, ticker.amountText(ticker.shown.cents)) : ""
        color: "white"
        font.pixelSize: ticker.compact ? 12 : 14; font.bold: true
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 7
        elide: Text.ElideRight
        style: Text.Outline; styleColor: "#000000"
    }
    Timer {
        interval: Math.max(1, ticker.rotateSeconds) * 1000
        repeat: true
        // Only while seen: a hidden bar that rotated would render for nothing.
        running: jackpots.count > 1 && ticker.visible
        onTriggered: ticker.current = (ticker.current + 1) % jackpots.count
    }
}
