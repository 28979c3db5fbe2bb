import QtQuick
import Quaylight.Platform

// A game that records every call of its contract, in order, and answers
// its start-up callbacks the way a game would.
Movie {
    id: game
    objectName: "recorderGame"
    property var calls: []
    property var transport: null
    property var unload: null
    property var defaults: undefined
    property var settings: null
    property var balances: []
    property var gameSettings: ({ fullscreenControlEnabled: false, volumeControlsEnabled: null, myOwnKey: 5 })
    property bool closable: true
    // Each start-game outcome the game heard: "result:<extra>" or "fault".
    property var outcomes: []

    function record(name) { calls = calls.concat([name]) }

    function canClose() { record("canClose"); return closable }
    function spin() {
        transport.start_game(null,
                             function (event, extra) { outcomes = outcomes.concat(["result:" + extra]) },
                             function (event) { outcomes = outcomes.concat(["fault"]) })
    }
    // The rest of a round, as a game plays it after its start.
    function endFeature() {
        transport.end_feature(function (event) { outcomes = outcomes.concat(["endFeature"]) },
                              function (event) { outcomes = outcomes.concat(["fault"]) })
    }
    function endGame() {
        transport.end_game(function (event) { outcomes = outcomes.concat(["endGame"]) },
                           function (event) { outcomes = outcomes.concat(["fault"]) })
    }
    function askBalance() {
        transport.get_balance(function (event) { outcomes = outcomes.concat(["balance"]) },
                              function (event) { outcomes = outcomes.concat(["fault"]) })
    }
    function keyboardEnable(enabled) { record("keyboardEnable:" + enabled) }
    function setBalance(amount) { record("setBalance"); balances = balances.concat([amount.toString()]) }
    function set_modules(modules) { record("set_modules") }
    function set_sounds(sounds) { record("set_sounds") }
    function setReplayCommand(command) { record("setReplayCommand") }
    function close() { record("close") }
    function set_transport(t) { record("set_transport"); transport = t }
    function set_unload_handler(handler) { record("set_unload_handler"); unload = handler }
    function set_load_complete(loadComplete, initialized) {
        record("set_load_complete")
        defaults = loadComplete()
        settings = initialized(gameSettings)
    }
    function endSession(code) { unload(code) }

    Rectangle { anchors.fill: parent; color: "#2d5a8c" }
    Text { anchors.centerIn: parent; text: "recorder"; color: "white"; font.pixelSize: 24 }
}
