import QtQuick
import Quaylight.Platform
import Quaylight.Platform.Core
import Quaylight.Lobby

// A menu bar that records what its host does to it.
Movie {
    id: bar
    objectName: "recordingBar"
    width: 800
    height: 40
    property bool isNativeGame: false
    property var params: null
    property bool isSoundOn: false
    property bool isKeyboard: false
    property bool isMenu: false
    property bool isMoney: false
    property QtObject creditsDisplayModeButton: BarButton {}
    property QtObject fullScreenButton: BarButton {}
    property QtObject muteButton: BarButton {}
    property QtObject stretchButton: BarButton {}
    property QtObject accountMenuButton: BarButton {}
    property QtObject gameMenuButton: BarButton {}
    property EventDispatcher events: EventDispatcher {}
    property var closeCheck: null
    property int starts: 0
    property var heard: []
    property var balances: []
    // What a bar shows, in the launcher's money format.
    property string currency: ""
    property string shownBalance: ""
    property var shownJackpots: []

    component BarButton: QtObject {
        property bool visible: true
        property bool includeInLayout: true
        property bool enabled: true
    }

    function setJackpot(id, name, amountInCents, flag) {
        shownJackpots = shownJackpots.concat([name + " " + FormatterFactory.formatCents(amountInCents, currency)])
    }
    function start(canClose) { closeCheck = canClose; starts++ }
    function raise(type) { return events.dispatchEvent(BarEvents.create(type, false, true)) }
    function askClose() { return closeCheck ? closeCheck() : null }

    Component.onCompleted: {
        events.addEventListener("close", function (e) { heard.push("close"); e.preventDefault() })
        events.addEventListener("balanceRespose", function (e) {
            balances.push(e.amount.toString() + "|" + e.currency + "|" + e.isOk)
            currency = e.currency
            shownBalance = FormatterFactory.formatAmount(e.amount, e.currency)
        })
    }
    Rectangle { anchors.fill: parent; color: "#1d2733" }
}
