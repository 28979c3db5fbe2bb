import QtQuick

// The busy indicator: a ring of dots that turns, only while it can be seen
// (its own visibility, which follows its parents'): a hidden spinner that
// turned would keep the window rendering frames for nothing.
Item {
    id: spinner
    width: 64
    height: 64
    Repeater {
        model: 8
        Rectangle {
            required property int index
            width: 10
            height: 10
            radius: 5
            color: "white"
            opacity: 0.25 + 0.75 * index / 8
            x: 27 + 24 * Math.cos(index * Math.PI / 4)
            y: 27 + 24 * Math.sin(index * Math.PI / 4)
        }
    }
    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 1200
        loops: Animation.Infinite
        running: spinner.visible
    }
}
