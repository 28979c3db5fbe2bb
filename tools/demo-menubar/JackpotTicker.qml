import QtQuick

// The jackpots the launcher hands over, one at a time, each shown for the
// profile's rotate interval. Amounts arrive in cents.
Item {
    id: ticker
    property int rotateSeconds: 5
    property string currency: ""
    property int current: 0
    readonly property int count: jackpots.count
    width: 300
    height: 36
    clip: true

    ListModel { id: jackpots }

    // Returns the row of the jackpot, adding it when new.
    function update(id, name, cents) {
        for (var i = 0; i < jackpots.count; ++i) {
            if (jackpots.get(i).jackpotId === id) {
                jackpots.setProperty(i, "name", name)
                jackpots.setProperty(i, "cents", cents)
                return i
            }
        }
        jackpots.append({ jackpotId: id, name: name, cents: cents })
        return jackpots.count - 1
    }

    function amountText(cents) {
        var whole = Math.floor(Math.abs(cents) / 100)
        var frac = Math.abs(cents) % 100
        var digits = String(whole)
        for (var at = digits.length - 3; at > 0; at -= 3)
            digits = digits.slice(0, at) + "," + digits.slice(at)
        return (cents < 0 ? "-" : "") + digits + "." + (frac < 10 ? "0" : "") + frac
    }

    Rectangle {
        anchors.fill: parent
        radius: 8
        border.color: "#b43996"
        border.width: 2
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
        font.pixelSize: 14; font.bold: true; font.letterSpacing: 3
    }
    Row {
        visible: jackpots.count > 0
        anchors.centerIn: parent
        spacing: 10
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: jackpots.count > 0 ? jackpots.get(Math.min(ticker.current, jackpots.count - 1)).name.toUpperCase() : ""
            color: "#ffff7d"
            font.pixelSize: 13; font.bold: true
            elide: Text.ElideRight
            width: Math.min(implicitWidth, 110)
        }
        Text {
            objectName: "jackpotAmount"
            anchors.verticalCenter: parent.verticalCenter
            text: jackpots.count > 0
                  ? (ticker.currency ? ticker.currency + " " : "") + ticker.amountText(jackpots.get(Math.min(ticker.current, jackpots.count - 1)).cents)
                  : ""
            color: "white"
            font.pixelSize: 15; font.bold: true
            style: Text.Outline; styleColor: "#000000"
        }
    }
    Timer {
        interval: Math.max(1, ticker.rotateSeconds) * 1000
        repeat: true
        running: jackpots.count > 1
        onTriggered: ticker.current = (ticker.current + 1) % jackpots.count
    }
}
