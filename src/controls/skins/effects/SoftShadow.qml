import QtQuick
import Qt5Compat.GraphicalEffects

// A drop shadow behind target; loaded only where shader effects render.
DropShadow {
    property Item target
    property real distance: 3
    property real blur: 10
    width: target ? target.width : 0
    height: target ? target.height : 0
    source: target
    horizontalOffset: 0
    verticalOffset: distance
    radius: blur
    samples: 2 * Math.ceil(blur) + 1
    color: "#66000000"
    transparentBorder: true
    cached: true
}
