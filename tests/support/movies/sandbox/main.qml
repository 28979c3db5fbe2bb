import QtQuick

// A module that reaches outside itself: the launcher must refuse it.
Item {
    property url externalUrl
    property url externalDocument
    readonly property int imageStatus: picture.status
    readonly property int ownImageStatus: own.status
    readonly property int documentStatus: doc.status
    // What a read of a text file gave: "" while it runs, then the text or "error:<status>".
    property string fetched: ""
    function fetchText(url) {
        fetched = ""
        const request = new XMLHttpRequest()
        request.onreadystatechange = function() {
            if (request.readyState !== XMLHttpRequest.DONE)
                return
            fetched = request.responseText.length > 0 ? request.responseText : "error:" + request.status
        }
        request.open("GET", url)
        request.send()
    }
    Image { id: picture; source: parent.externalUrl }
    Image { id: own; source: "dot.png" }
    Loader { id: doc; source: parent.externalDocument }
}
