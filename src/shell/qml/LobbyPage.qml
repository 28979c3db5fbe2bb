import QtQuick
import QtWebEngine

// The lobby page. Links of the app's own scheme never load: they are handed
// to the shell. Load reports of the web engine concern the main frame only.
WebEngineView {
    id: view
    signal appLinkRequested(string url)
    signal pageFinished(bool ok, string url)

    anchors.fill: parent
    // A page's script may lead to the app's own scheme too, not only a tap.
    settings.unknownUrlSchemePolicy: WebEngineSettings.AllowAllUnknownUrlSchemes

    onNavigationRequested: function(request) {
        const url = request.url.toString()
        // The scheme must be exactly ours: "dsklm2" elsewhere in a URL counts for nothing.
        if (url.startsWith("dsklm2:")) {
            request.reject()
            view.appLinkRequested(url)
        }
    }
    onLoadingChanged: function(info) {
        if (info.status === WebEngineView.LoadSucceededStatus)
            view.pageFinished(true, info.url.toString())
        else if (info.status === WebEngineView.LoadFailedStatus)
            view.pageFinished(false, info.url.toString())
    }
}
