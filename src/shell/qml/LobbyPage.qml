import QtQuick
import QtWebEngine

// The lobby page. Links of the app's own scheme never load: they are handed
// to the shell. Load reports of the web engine concern the main frame only.
WebEngineView {
    id: view
    // Decides each navigation (LobbyWebView::navigationVerdict) and hears of
    // caught links and finished loads; without it nothing but the web loads.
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
            view.gate.appLinkRequested(url)
        } else if (verdict !== 0) {
            request.reject()
        }
    }
    onLoadingChanged: function(info) {
        if (!view.gate)
            return
        if (info.status === WebEngineView.LoadSucceededStatus)
            view.gate.pageFinished(true, info.url.toString())
        else if (info.status === WebEngineView.LoadFailedStatus)
            view.gate.pageFinished(false, info.url.toString())
    }
}
