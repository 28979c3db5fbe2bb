import QtQuick

// One reel: three visible symbols; while spinning, the strip scrolls.
Item {
    id: reel
    property var symbols: [0, 1, 2]
    property var lit: [false, false, false]
    property bool spinning: false
    property real offset: 0
    width: 150
    height: 390
    clip: true

    Column {
        y: reel.spinning ? (reel.offset % 130) - 130 : 0
        Repeater {
            model: reel.spinning ? 4 : 3
            Symbol {
                kind: reel.spinning ? (index + Math.floor(reel.offset / 130)) % 7 : reel.symbols[index]
                lit: !reel.spinning && reel.lit[index]
            }
        }
    }
    NumberAnimation on offset {
        running: reel.spinning
        from: 0; to: 1300; duration: 700
        loops: Animation.Infinite
    }
}
