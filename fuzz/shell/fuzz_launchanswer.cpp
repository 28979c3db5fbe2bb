// The launch negotiation's answer from the lobby server: any body ends the
// walk in a launch or an error, or (for a casino answer) in joining the
// channel it names, never in a crash or in silence. Channels go through a
// proxy on a refused loopback port, so a name in the answer is never looked up.
#include "events/WalkerEvent.h"
#include "http/HttpClient.h"
#include "http/HttpResponse.h"
#include "shell/LaunchWalker.h"
#include "shell/Quaylight.h"

#include <QCoreApplication>
#include <QNetworkProxy>
#include <QTcpServer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Hands a body to the walker as if the launch request had been answered.
struct LaunchWalkerProbe
{
    static void answer(LaunchWalker &walker, const HttpResponse &response) { walker.onLaunchResponse(response); }
    static bool joinedChannel(const LaunchWalker &walker) { return walker.m_coreClient != nullptr; }
};

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    Quaylight::registerWireClasses();
    quint16 refused = 0;
    {
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost))
            std::abort();
        refused = server.serverPort();
    }
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), refused));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    LaunchWalker walker(QStringLiteral("http://127.0.0.1/launch"));
    int outcomes = 0;
    walker.addEventListener(WalkerEvent::ERROR, [&outcomes](Event &) { ++outcomes; });
    walker.addEventListener(WalkerEvent::LAUNCH, [&outcomes](Event &) { ++outcomes; });
    HttpResponse response;
    response.url = walker.url();
    response.statusCode = HttpClient::HTTP_OK;
    response.data = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    LaunchWalkerProbe::answer(walker, response);
    const bool waiting = LaunchWalkerProbe::joinedChannel(walker) && outcomes == 0;
    if (outcomes > 1 || (outcomes == 0 && !waiting))
        std::abort(); // one outcome per answer, or a channel to wait on
    return 0;
}
