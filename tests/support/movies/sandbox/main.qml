import QtQuick

// A module that reaches outside itself: the launcher must refuse it.
Item {
    property url externalUrl
    property url externalDocument
    readonly property int imageStatus: picture.status
    readonly property int ownImageStatus: own.status
    readonly property int documentStatus: doc.status
    Image { id: picture; source: parent.externalUrl }
    Image { id: own; source: "dot.png" }
    Loader { id: doc; source: parent.externalDocument }
}
