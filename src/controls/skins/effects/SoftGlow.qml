import QtQuick
import Qt5Compat.GraphicalEffects

// A glow around target; loaded only where shader effects render.
Glow {
    property Item target
    property real strength: 1.5
    width: target ? target.width : 0
    height: target ? target.height : 0
    source: target
    radius: 4 * strength
    samples: 2 * Math.ceil(4 * strength) + 1
    spread: Math.min(0.5, 0.15 * strength)
    color: "#aaaaaa"
    transparentBorder: true
}
