import QtQuick
import QtWebEngine

// The lobby page. Links of the app's own scheme never load: they are handed
// to the shell. Load reports of the web engine concern the main frame only.
WebEngineView {
    id: view
    // Decides each navigation (LobbyWebView::navigationVerdict); without it nothing but the web loads.
    property QtObject gate: null

    anchors.fill: parent
    // A page's script may lead to the app's own scheme too, not only a tap, so
    // every unknown scheme comes to onNavigationRequested, where all but ours
    // are refused.
    settings.unknownUrlSchemePolicy: WebEngineSettings.AllowAllUnknownUrlSchemes

    onNavigationRequested: function(request) {
        const url = request.url.toString()
        const verdict = view.gate ? view.gate.navigationVerdict(url)
                                  : (/^https?:/.test(url) ? 0 : 2)
        if (verdict === 1) {
            request.reject()
            if (view.gate)
                view.gate.catchLink(url)
        } else if (verdict !== 0) {
            request.reject()
        }
    }
    Connections {
        target: view.gate
        function onLoadRequested(url) { view.url = url }
    }
    function reportLoad(ok, url) {
        if (view.gate)
            view.gate.reportLoad(ok, url)
    }
    onLoadingChanged: function(info) {
        if (info.status === WebEngineView.LoadSucceededStatus)
            view.reportLoad(true, info.url.toString())
        else if (info.status === WebEngineView.LoadFailedStatus)
            view.reportLoad(false, info.url.toString())
    }
}
