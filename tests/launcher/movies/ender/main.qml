import QtQuick
import Quaylight.Platform

// A game that ends its own session from inside one call of its contract:
// `endIn` names the call, `how` the way ("unload:<code>" or "disconnect",
// the transport's own disconnect); the test sets both in "enderPlan" of the
// engine's root context, where the game also notes every call. It goes on with its work afterwards, as a game
// that does not expect to be gone would.
Movie {
    id: game
    objectName: "enderGame"
    property string endIn: typeof enderPlan !== "undefined" ? enderPlan.endIn : ""
    property string how: typeof enderPlan !== "undefined" ? enderPlan.how : ""
    property var calls: []
    property var transport: null
    property var unload: null
    property bool ended: false

    function record(name) {
        calls = calls.concat([name])
        if (typeof enderPlan !== "undefined")
            enderPlan.calls = enderPlan.calls.concat([name])
    }
    function maybeEnd(name) {
        record(name)
        if (ended || name !== endIn)
            return
        ended = true
        if (how === "disconnect")
            transport.disconnect()
        else
            unload(parseInt(how.split(":")[1]))
        record("after:" + name)
    }

    function canClose() { maybeEnd("canClose"); return true }
    function keyboardEnable(enabled) { maybeEnd("keyboardEnable") }
    function setBalance(amount) { maybeEnd("setBalance") }
    function set_modules(modules) { maybeEnd("set_modules") }
    function set_sounds(sounds) { maybeEnd("set_sounds") }
    function setReplayCommand(command) { record("setReplayCommand") }
    function close() { maybeEnd("close") }
    function set_transport(t) { transport = t; maybeEnd("set_transport") }
    function set_unload_handler(handler) { unload = handler; maybeEnd("set_unload_handler") }
    function set_load_complete(loadComplete, initialized) {
        maybeEnd("set_load_complete")
        loadComplete()
        maybeEnd("loadComplete")
        initialized({ myOwnKey: 1 })
        maybeEnd("initialized")
    }

    Rectangle { anchors.fill: parent; color: "#8c2d5a" }
}
