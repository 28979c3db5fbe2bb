import QtQuick
import Quaylight.Platform
import "parts"

// An 800 x 600 movie of three frames with a nested clip: what a loading
// screen's movie looks like to the launcher.
Movie {
    id: root
    objectName: "timelineRoot"
    property string greeting: "hello"

    Rectangle {
        objectName: "backdrop"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "#1d3a6b" }
            GradientStop { position: 1; color: "#0b1424" }
        }
    }
    Reel {
        objectName: "reel"
        x: 100 + root.currentFrame * 50
        y: 200
    }
    Movie {
        objectName: "nested"
        totalFrames: 10
        frameRate: 10
        Movie { objectName: "deepNested"; totalFrames: 4 }
    }
    function describe(prefix) { return prefix + ":" + root.totalFrames }
}
