import QtQuick
import Qt5Compat.GraphicalEffects

// A glow around target; loaded only where shader effects render.
Glow {
    property Item target
    property real strength: 1.5
    property int quality: 2 // passes of the blur, as a filter's quality
    width: target ? target.width : 0
    height: target ? target.height : 0
    source: target
    radius: 4 * strength
    samples: Math.max(1, quality) * Math.ceil(4 * strength) + 1
    spread: Math.min(0.5, 0.15 * strength)
    color: "#aaaaaa"
    transparentBorder: true
}
