import QtQuick
import Quaylight.Controls

// Three movies: the track, the tail cut off at the filled length, the head on top.
Item {
    id: skin
    property QtObject hostComponent

    Item {
        id: track
        objectName: "track"
        anchors.fill: parent

        MovieView { id: trackSwf; objectName: "trackSwf" }
        Item {
            id: tail
            objectName: "tail"
            height: parent.height
            clip: true
            MovieView { id: tailSwf; objectName: "tailSwf" }
        }
        MovieView { id: headSwf; objectName: "headSwf" }
    }
}
