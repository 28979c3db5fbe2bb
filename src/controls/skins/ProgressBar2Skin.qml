import QtQuick
import Quaylight.Controls

// Three movies: the track, the tail cut off at the filled length, the head on top.
Item {
    id: skin
    property QtObject hostComponent
    // Skin parts: the bar reads these.
    readonly property Item trackSwf: trackSwf
    readonly property Item tailSwf: tailSwf
    readonly property Item headSwf: headSwf
    readonly property Item tail: tail

    Item {
        id: track
        objectName: "track"
        anchors.fill: parent

        MovieView { id: trackSwf }
        Item {
            id: tail
            height: parent.height
            clip: true
            MovieView { id: tailSwf }
        }
        MovieView { id: headSwf }
    }
}
