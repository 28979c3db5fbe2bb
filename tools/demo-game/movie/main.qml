import QtQuick
import Quaylight.Platform
import Quaylight.Transport
import Quaylight.Controls

// Lucky Orchard: a five-reel, ten-line demo slot. It talks to the server
// only through the transport the launcher hands it, with the wire's own
// records. A round is: start game (Slot_Betting_Parameters), then each of
// its features started and ended in turn, the base game (FeatureID.SLOT)
// and, when awarded, the free games (FeatureID.FREE_GAME, an Action for each
// free spin), then end game. Each feature's end brings the round's win so far.
Movie {
    id: game
    objectName: "demoSlot"
    width: 960
    height: 600
    focus: true
    // One frame and nothing drawn by frames: no timeline to tick while it sits idle.
    autoPlay: false

    // --- what the launcher hands over ---------------------------------------
    property var transport: null
    property var unloadHandler: null
    property var gameSettings: null
    property bool keyboardOn: true

    // --- the round ----------------------------------------------------------
    readonly property int lines: 10
    readonly property int betPerLine: 1
    readonly property string denomText: "0.10"
    property string balanceText: "-"
    property string winText: "0.00"
    property string message: "PRESS SPIN"
    property bool busy: false
    property int roundsPlayed: 0
    property int freeGamesLeft: 0
    property var winningLines: []
    property var window: [[0, 1, 2], [3, 4, 5], [6, 0, 1], [2, 3, 4], [5, 6, 0]]
    property bool freeGamesAwarded: false

    // Raised when a round has ended and the balance is in (demo drivers wait on it).
    signal roundFinished(string balance, string win)
    signal roundFailed(string reason)

    // --- the game_module contract -------------------------------------------
    function canClose() { return !busy }
    function keyboardEnable(enabled) { keyboardOn = enabled }
    function setBalance(amount) { showBalance(amount) }
    function set_modules(modules) {}
    function set_sounds(sounds) {}
    function setReplayCommand(command) {}
    function close() { busy = false; message = "GOODBYE" }
    function set_transport(service) { transport = service }
    function set_unload_handler(handler) { unloadHandler = handler }
    function set_load_complete(loadComplete, initialized) {
        invoke(loadComplete, [])
        gameSettings = invoke(initialized, [{ fullscreenControlEnabled: true, stretchControlEnabled: true }])
        if (transport)
            transport.get_balance(function (event) { showBalance(event.result) }, fault)
    }

    // The launcher's callbacks are script functions, or objects that invoke.
    function invoke(callback, args) {
        if (typeof callback === "function")
            return callback.apply(null, args)
        if (callback && callback.invoke)
            return callback.invoke(args)
        return null
    }

    // A decimal amount, or a record that holds one as its balance.
    function showBalance(value) {
        if (value === undefined || value === null)
            return
        var amount = value.balance !== undefined ? value.balance : value
        if (amount !== undefined && amount !== null)
            balanceText = amount.toString()
    }

    function fault(event) {
        busy = false
        for (var i = 0; i < reels.count; ++i)
            reels.itemAt(i).spinning = false
        var f = event && event.fault ? event.fault : null
        message = f && f.code ? "ERROR " + f.code : "NO CONNECTION"
        roundFailed(message)
    }

    // --- playing --------------------------------------------------------------
    Component { id: betFactory; Slot_Betting_Parameters {} }
    Component { id: actionFactory; Action {} }

    function spin() {
        if (busy || !transport)
            return false
        var bet = betFactory.createObject(game, { bet_per_line: betPerLine, num_of_lines: lines })
        bet.denom = denomText
        busy = true
        winningLines = []
        winText = "0.00"
        message = "GOOD LUCK"
        for (var i = 0; i < reels.count; ++i)
            reels.itemAt(i).spinning = true
        transport.start_game(bet, function (event) { started(event.result) }, fault)
        return true
    }

    function featuresOf(item) {
        var list = item && item.features ? item.features : null
        var out = []
        if (list)
            for (var i = 0; i < list.length; ++i)
                out.push(list.getItemAt(i))
        return out
    }

    function showWindow(state) {
        var strips = state && state.current_state ? state.current_state.strips_current : null
        if (strips && strips.length === 5)
            window = strips
        var next = state && state.current_state ? state.current_state.strips_next : null
        winningLines = next ? next : []
    }

    function started(result) {
        showBalance(result ? result.balance : undefined)
        var features = featuresOf(result ? result.data : null)
        if (features.length > 0)
            showWindow(features[0])
        freeGamesAwarded = false
        for (var i = 1; i < features.length; ++i)
            if (features[i] && features[i].feature_id && features[i].feature_id.name === "FREE_GAME")
                freeGamesAwarded = true
        stopTimer.reel = 0
        stopTimer.start()
    }

    // The win of the round so far, from a feature's end or the round's end.
    function showWin(item) {
        try {
            if (item && item.winAmount)
                winText = item.winAmount.toString()
        } catch (e) {
            // A round without betting parameters has no win to show.
        }
    }

    // The base game, played as the round's first feature.
    function reelsStopped() {
        if (winningLines.length > 0)
            message = winningLines.length === 1 ? "1 WINNING LINE" : winningLines.length + " WINNING LINES"
        transport.start_feature(FeatureID.SLOT, function () {
            transport.end_feature(function (event) {
                showWin(event.result)
                if (!freeGamesAwarded) {
                    finish()
                    return
                }
                freeGamesAwarded = false
                message = "FREE GAMES!"
                transport.start_feature(FeatureID.FREE_GAME, function () { freeGamesLeft = 3; freeSpin() }, fault)
            }, fault)
        }, fault)
    }

    function freeSpin() {
        for (var i = 0; i < reels.count; ++i)
            reels.itemAt(i).spinning = true
        transport.step_feature(actionFactory.createObject(game), function (event) {
            var state = event.result ? event.result.state : null
            showWindow(state)
            freeGamesLeft = Math.max(0, freeGamesLeft - 1)
            var done = !state || !state.status || state.status.name === "FINISHED" || freeGamesLeft === 0
            freeStop.done = done
            freeStop.start()
        }, fault)
    }

    function finish() {
        transport.end_game(function (event) {
            var result = event.result
            showBalance(result ? result.balance : undefined)
            showWin(result ? result.data : null)
            if (winningLines.length === 0 && message === "GOOD LUCK")
                message = "PRESS SPIN"
            busy = false
            roundsPlayed += 1
            roundFinished(balanceText, winText)
            // Asked once the round is paid: the answer reaches the menu bar too.
            transport.get_balance(function (answer) { showBalance(answer.result) }, null)
        }, fault)
    }

    Timer {
        id: stopTimer
        property int reel: 0
        interval: 180
        repeat: true
        onTriggered: {
            reels.itemAt(reel).spinning = false
            reel += 1
            if (reel >= reels.count) {
                stop()
                game.reelsStopped()
            }
        }
    }
    Timer {
        id: freeStop
        property bool done: false
        interval: 500
        onTriggered: {
            for (var i = 0; i < reels.count; ++i)
                reels.itemAt(i).spinning = false
            if (!done) {
                game.freeSpin()
                return
            }
            game.transport.end_feature(function (event) {
                game.showWin(event.result)
                game.finish()
            }, game.fault)
        }
    }

    Keys.onSpacePressed: if (keyboardOn) spin()

    // --- the view ---------------------------------------------------------------
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#2b0f4a" }
            GradientStop { position: 0.6; color: "#14163f" }
            GradientStop { position: 1; color: "#07081c" }
        }
    }
    Repeater {
        model: 24
        Rectangle {
            x: (index * 137) % 960; y: (index * 53) % 80 + 4
            width: 3; height: 3; radius: 1.5; color: "#c8b8ff"; opacity: 0.5
        }
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 14
        text: "LUCKY ORCHARD"
        font.pixelSize: 52
        font.bold: true
        font.letterSpacing: 6
        color: "#ffd34d"
        style: Text.Outline
        styleColor: "#7a2a00"
    }

    Rectangle {
        id: frame
        x: 95; y: 82
        width: 770; height: 410
        radius: 18
        gradient: Gradient {
            GradientStop { position: 0; color: "#ffe27a" }
            GradientStop { position: 1; color: "#b7791f" }
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: 10
            radius: 10
            color: "#1a1030"
            Row {
                id: reelRow
                anchors.centerIn: parent
                Repeater {
                    id: reels
                    model: 5
                    Reel {
                        symbols: game.window[index]
                        lit: [game.isLit(index, 0), game.isLit(index, 1), game.isLit(index, 2)]
                    }
                }
            }
            Canvas {
                id: lineCanvas
                anchors.fill: reelRow
                x: reelRow.x; y: reelRow.y
                property var drawn: game.winningLines
                onDrawnChanged: requestPaint()
                onPaint: {
                    var ctx = getContext("2d")
                    ctx.clearRect(0, 0, width, height)
                    var colours = ["#ff4d6d", "#4dffb8", "#ffd34d", "#4dc3ff", "#ff9f4d", "#c84dff", "#7dff4d", "#ff4dd2", "#4d7dff", "#ffffff"]
                    for (var i = 0; i < drawn.length; ++i) {
                        var rows = game.paylines[drawn[i]]
                        ctx.strokeStyle = colours[drawn[i] % colours.length]
                        ctx.lineWidth = 6
                        ctx.beginPath()
                        for (var r = 0; r < 5; ++r) {
                            var px = r * 150 + 75, py = rows[r] * 130 + 65
                            if (r === 0) ctx.moveTo(px, py); else ctx.lineTo(px, py)
                        }
                        ctx.stroke()
                    }
                }
            }
        }
    }

    readonly property var paylines: [[1, 1, 1, 1, 1], [0, 0, 0, 0, 0], [2, 2, 2, 2, 2], [0, 1, 2, 1, 0], [2, 1, 0, 1, 2],
                                     [0, 0, 1, 2, 2], [2, 2, 1, 0, 0], [1, 0, 0, 0, 1], [1, 2, 2, 2, 1], [0, 1, 0, 1, 0]]
    function isLit(reel, row) {
        for (var i = 0; i < winningLines.length; ++i)
            if (paylines[winningLines[i]][reel] === row)
                return true
        return false
    }

    Rectangle {
        visible: game.freeGamesLeft > 0
        anchors.horizontalCenter: frame.horizontalCenter
        y: frame.y + frame.height - 30
        width: 300; height: 44; radius: 22
        color: "#e8283c"
        border.color: "#ffd34d"; border.width: 3
        Text {
            anchors.centerIn: parent
            text: "FREE GAMES  " + game.freeGamesLeft
            color: "white"; font.pixelSize: 24; font.bold: true
        }
    }

    // Bottom bar: balance, bet, win, spin.
    Row {
        x: 40; y: 512
        spacing: 18
        Repeater {
            model: [
                { label: "BALANCE", value: game.balanceText },
                { label: "BET", value: (game.betPerLine * game.lines * Number(game.denomText)).toFixed(2) },
                { label: "WIN", value: game.winText }
            ]
            Rectangle {
                width: 210; height: 72; radius: 12
                color: "#120a26"
                border.color: "#8a6cff"; border.width: 2
                Text { x: 14; y: 8; text: modelData.label; color: "#a99bdc"; font.pixelSize: 15; font.bold: true }
                ServerText {
                    objectName: "display" + modelData.label
                    x: 14; width: parent.width - 28; height: 38
                    y: 28; text: modelData.value; color: "#ffffff"; font.pixelSize: 30; font.bold: true
                    horizontalAlignment: Text.AlignRight; verticalAlignment: Text.AlignVCenter
                    fontSizeMode: Text.HorizontalFit; minimumPixelSize: 10; elide: Text.ElideRight
                }
            }
        }
    }
    Rectangle {
        id: spinButton
        objectName: "spinButton"
        x: 760; y: 500
        width: 160; height: 94; radius: 47
        opacity: game.busy ? 0.55 : 1
        gradient: Gradient {
            GradientStop { position: 0; color: spinArea.pressed ? "#d68a12" : "#ffe27a" }
            GradientStop { position: 1; color: "#d06a00" }
        }
        border.color: "#fff3c0"; border.width: 3
        Text { anchors.centerIn: parent; text: "SPIN"; color: "#5a1a00"; font.pixelSize: 34; font.bold: true }
        MouseArea { id: spinArea; anchors.fill: parent; onClicked: game.spin() }
    }
    ServerText {
        anchors.horizontalCenter: frame.horizontalCenter
        y: frame.y + frame.height - 2
        text: game.message
        color: "#ffe9a8"; font.pixelSize: 16; font.bold: true
        visible: game.freeGamesLeft === 0
    }
}
