import QtQuick
import Quaylight.Platform
import Quaylight.Platform.Core
import Quaylight.Controls
import Quaylight.Lobby
import "Money.js" as Money

// The demo menu bar: balance, jackpot ticker and the player's buttons. It
// raises its commands on its events dispatcher and listens there for the
// launcher's balance answers, jackpot hits and payments. Wide, it is one
// row; on a narrow screen (a phone held upright) the buttons take the top
// half and the balance and the ticker the bottom half. Every text from the
// server is plain text, and an amount too long for its field shrinks to fit.
Movie {
    id: bar
    objectName: "demoMenuBar"
    width: 960
    height: 48
    // One frame and nothing drawn by frames: no timeline to tick while it sits idle.
    autoPlay: false

    // --- what the launcher sets ---------------------------------------------
    property bool isNativeGame: false
    property var params: null
    property bool isSoundOn: true
    property bool isKeyboard: false
    property bool isMenu: true
    property bool isMoney: true
    property var canClose: null
    property bool started: false

    property alias creditsDisplayModeButton: moneyButton
    property alias fullScreenButton: fullButton
    property alias muteButton: soundButton
    property alias stretchButton: fitButton
    property alias accountMenuButton: accountButton
    property alias gameMenuButton: gameButton

    property EventDispatcher events: EventDispatcher {}

    // --- what the bar shows ---------------------------------------------------
    property string balanceText: "-"
    property string currency: ""
    property string notice: ""

    // Below this width the eight buttons, the balance and a readable ticker
    // no longer share one row.
    readonly property bool compact: width < 960
    readonly property int margin: compact ? 4 : 8

    function setJackpot(id, name, amountInCents, flag) {
        ticker.update(id, name, amountInCents)
    }

    function start(canCloseFunction) {
        canClose = canCloseFunction
        started = true
        raise(BarEvents.BALANCE)
    }

    function raise(type) {
        events.dispatchEvent(BarEvents.create(type))
    }

    function tell(text) {
        notice = text
        noticeTimer.restart()
    }

    function param(name, fallback) {
        if (!params)
            return fallback
        var value = params[name]
        return value === undefined || value === null ? fallback : value
    }

    Component.onCompleted: {
        events.addEventListener(BarEvents.BALANCE_RESPONSE, function (event) {
            if (!event.isOk) {
                tell("BALANCE UNAVAILABLE")
                return
            }
            balanceText = event.amount.toString()
            currency = event.currency
            ticker.currency = event.currency
        })
        events.addEventListener("jackpot", function (event) {
            var hit = event.message
            if (hit)
                tell(("JACKPOT WON: " + (hit.name || "") + " "
                      + Money.withCurrency(hit.currency || "", hit.amount ? Money.format(hit.amount.toString()) : "")).trim())
            raise(BarEvents.BALANCE)
        })
        events.addEventListener("payment", function (event) {
            tell("PAYMENT RECEIVED")
            raise(BarEvents.BALANCE)
        })
    }

    Timer { id: noticeTimer; interval: 4000; onTriggered: bar.notice = "" }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#24344f" }
            GradientStop { position: 0.5; color: "#142033" }
            GradientStop { position: 1; color: "#0b1322" }
        }
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 2; color: "#ffd34d" }

    // The rows of buttons: beside the fields when wide, above them when narrow.
    readonly property real buttonTop: compact ? 2 : (height - 36) / 2
    Row {
        id: left
        x: bar.margin
        y: bar.buttonTop
        spacing: bar.compact ? 3 : 4
        BarButton { id: accountButton; compact: bar.compact; label: "ACCOUNT"; onClicked: bar.tell("ACCOUNT") }
        BarButton { id: gameButton; compact: bar.compact; label: "GAMES"; onClicked: bar.tell("GAMES") }
    }
    Row {
        id: right
        x: bar.width - bar.margin - width
        y: bar.buttonTop
        spacing: bar.compact ? 3 : 4
        BarButton { id: moneyButton; compact: bar.compact; label: bar.isMoney ? "MONEY" : "CREDITS"; onClicked: bar.raise(BarEvents.CREDITS_DISPLAY_MODE) }
        BarButton { id: soundButton; compact: bar.compact; label: bar.isSoundOn ? "SOUND" : "MUTED"; on: !bar.isSoundOn; onClicked: bar.raise(BarEvents.MUTE) }
        BarButton { id: fitButton; compact: bar.compact; label: "FIT"; onClicked: bar.raise(BarEvents.STRETCH) }
        BarButton { id: fullButton; compact: bar.compact; label: "FULL"; onClicked: bar.raise(BarEvents.FULLSCREEN) }
        BarButton { id: menuButton; compact: bar.compact; label: "MENU"; on: bar.isMenu; onClicked: bar.raise(BarEvents.BAR_SHOW_HIDE) }
        BarButton {
            id: closeButton
            compact: bar.compact
            label: "CLOSE"
            tint: "#8a2f2f"
            onClicked: {
                if (bar.canClose && !bar.canClose())
                    bar.tell("PLEASE WAIT")
                else
                    bar.raise(BarEvents.CLOSE)
            }
        }
    }

    // The fields: after the left buttons when wide, the whole bottom half when narrow.
    readonly property real fieldTop: compact ? 24 : (height - 36) / 2
    readonly property real fieldHeight: compact ? height - 26 : 36
    Rectangle {
        id: balanceBox
        objectName: "balanceBox"
        x: bar.compact ? bar.margin : left.x + left.width + 4
        y: bar.fieldTop
        // Wide, the box grows for a long balance, up to a point; the text shrinks past it.
        width: bar.compact ? Math.round((bar.width - 3 * bar.margin) * 0.42)
                           : Math.max(160, Math.min(240, balanceValue.implicitWidth + 12))
        height: bar.fieldHeight
        radius: bar.compact ? 4 : 6
        color: "#0a0f1a"; border.color: "#3c5a80"
        Text {
            id: balanceCaption
            x: bar.compact ? 6 : (parent.width - width) / 2
            y: bar.compact ? (parent.height - height) / 2 : 2
            text: bar.isMoney ? "BALANCE" : "CREDITS"
            color: "#8fb0d8"; font.pixelSize: bar.compact ? 8 : 9; font.letterSpacing: bar.compact ? 1 : 2
        }
        ServerText {
            id: balanceValue
            objectName: "balanceText"
            x: bar.compact ? balanceCaption.x + balanceCaption.width + 6 : 6
            width: parent.width - x - 6
            y: bar.compact ? 0 : balanceCaption.y + balanceCaption.height
            height: bar.compact ? parent.height : parent.height - y - 2
            horizontalAlignment: bar.compact ? Text.AlignRight : Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: bar.balanceText === "-" ? "-" : Money.withCurrency(bar.isMoney ? bar.currency : "", Money.format(bar.balanceText))
            color: "#7dff9a"; font.pixelSize: bar.compact ? 13 : 16; font.bold: true
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 7
            elide: Text.ElideRight
        }
        MouseArea { anchors.fill: parent; onClicked: bar.raise(BarEvents.BALANCE) }
    }

    JackpotTicker {
        id: ticker
        x: balanceBox.x + balanceBox.width + (bar.compact ? bar.margin : 10)
        y: bar.fieldTop
        width: (bar.compact ? bar.width - bar.margin : right.x - 10) - x
        height: bar.fieldHeight
        compact: bar.compact
        rotateSeconds: bar.param("jackpotRotateInterval", 5)
    }

    Rectangle {
        visible: bar.notice !== ""
        anchors.fill: ticker
        radius: bar.compact ? 4 : 8
        color: "#d95240"
        border.color: "#ffd34d"; border.width: 2
        ServerText {
            objectName: "noticeText"
            anchors.centerIn: parent
            width: parent.width - 12
            height: parent.height
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            elide: Text.ElideRight
            text: bar.notice
            color: "white"; font.pixelSize: bar.compact ? 12 : 14; font.bold: true
        }
    }
}
