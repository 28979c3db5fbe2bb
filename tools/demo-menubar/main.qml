import QtQuick
import Quaylight.Platform
import Quaylight.Platform.Core
import Quaylight.Lobby

// The demo menu bar: balance, jackpot ticker and the player's buttons. It
// raises its commands on its events dispatcher and listens there for the
// launcher's balance answers, jackpot hits and payments.
Movie {
    id: bar
    objectName: "demoMenuBar"
    width: 960
    height: 48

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
                tell("JACKPOT WON: " + hit.name + " " + (hit.amount ? hit.amount.toString() : "") + " " + (hit.currency || ""))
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

    Row {
        id: left
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        BarButton { id: accountButton; label: "ACCOUNT"; onClicked: bar.tell("ACCOUNT") }
        BarButton { id: gameButton; label: "GAMES"; onClicked: bar.tell("GAMES") }
        Rectangle {
            width: 132; height: 36; radius: 6
            color: "#0a0f1a"; border.color: "#3c5a80"
            Column {
                anchors.centerIn: parent
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: bar.isMoney ? "BALANCE" : "CREDITS"
                    color: "#8fb0d8"; font.pixelSize: 9; font.letterSpacing: 2
                }
                Text {
                    objectName: "balanceText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: (bar.isMoney && bar.currency ? bar.currency + " " : "") + bar.balanceText
                    color: "#7dff9a"; font.pixelSize: 16; font.bold: true
                }
            }
            MouseArea { anchors.fill: parent; onClicked: bar.raise(BarEvents.BALANCE) }
        }
    }

    JackpotTicker {
        id: ticker
        anchors.left: left.right
        anchors.leftMargin: 10
        anchors.right: right.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        rotateSeconds: bar.param("jackpotRotateInterval", 5)
    }

    Rectangle {
        visible: bar.notice !== ""
        anchors.fill: ticker
        radius: 8
        color: "#d95240"
        border.color: "#ffd34d"; border.width: 2
        Text {
            objectName: "noticeText"
            anchors.centerIn: parent
            width: parent.width - 12
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: bar.notice
            color: "white"; font.pixelSize: 14; font.bold: true
        }
    }

    Row {
        id: right
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        BarButton { id: moneyButton; label: bar.isMoney ? "MONEY" : "CREDITS"; onClicked: bar.raise(BarEvents.CREDITS_DISPLAY_MODE) }
        BarButton { id: soundButton; label: bar.isSoundOn ? "SOUND" : "MUTED"; on: !bar.isSoundOn; onClicked: bar.raise(BarEvents.MUTE) }
        BarButton { id: fitButton; label: "FIT"; onClicked: bar.raise(BarEvents.STRETCH) }
        BarButton { id: fullButton; label: "FULL"; onClicked: bar.raise(BarEvents.FULLSCREEN) }
        BarButton { id: menuButton; label: "MENU"; on: bar.isMenu; onClicked: bar.raise(BarEvents.BAR_SHOW_HIDE) }
        BarButton {
            id: closeButton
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
}
