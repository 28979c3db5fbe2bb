// Round trip of a start-game call: the remoting service through a loopback
// WebSocket and back, against a bare QWebSocket exchange of the same bytes
// on the same event loop (the floor). The reply is a full start-game
// response: balance, history item with slot betting parameters, jackpot,
// four decimals.
#include "WireFixtures.h"
#include "amf/Amf3Writer.h"
#include "platform/HeapTuning.h"
#include "rpc/PlayerRemotingService.h"
#include "rpc/PlayerServiceEvent.h"
#include "support/TestGameServer.h"
#include "sylvara/client/api/MethodInvocation.h"
#include "sylvara/client/websocket/SylvaraClientImpl.h"

#include <QCoreApplication>
#include <QWebSocket>
#include <QWebSocketHandshakeOptions>
#include <QWebSocketServer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void runUntil(const bool &done)
{
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The bytes of one start-game request and its reply, as the full path sends them.
struct Exchange
{
    QByteArray request;
    QByteArray reply;
};

Exchange sampleExchange()
{
    using namespace sylvara::client;
    QObject owner;
    MethodInvocation request;
    request.setPayload(QVariant::fromValue<QObject *>(WireFixtures::slotBet(&owner, 5)));
    request.setMethod(Method::START_GAME);
    request.setRequestId(QStringLiteral("0123ABCD-0123-4567-89AB-0123456789AB"));
    MethodInvocation reply;
    reply.setPayload(QVariant::fromValue<QObject *>(WireFixtures::startGameReply(&owner)));
    reply.setMethod(Method::START_GAME);
    reply.setRequestId(request.requestId());
    return {Amf3Writer::encode(&request).bytes, Amf3Writer::encode(&reply).bytes};
}

double g_bareUs = 0;
double g_fullUs = 0;

void BM_BareWebSocketExchange(benchmark::State &state)
{
    const Exchange exchange = sampleExchange();
    QWebSocketServer server(QStringLiteral("floor"), QWebSocketServer::NonSecureMode);
    server.setSupportedSubprotocols({QStringLiteral("amf3")});
    server.listen(QHostAddress::LocalHost, 0);
    QWebSocket *peer = nullptr;
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] {
        peer = server.nextPendingConnection();
        QObject::connect(peer, &QWebSocket::binaryMessageReceived,
                         [&](const QByteArray &) { peer->sendBinaryMessage(exchange.reply); });
    });
    QWebSocket client;
    bool done = false;
    QObject::connect(&client, &QWebSocket::connected, [&] { done = true; });
    QWebSocketHandshakeOptions options;
    options.setSubprotocols({QStringLiteral("amf3")});
    client.open(QNetworkRequest(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(server.serverPort()))), options);
    runUntil(done);
    QObject::connect(&client, &QWebSocket::binaryMessageReceived, [&](const QByteArray &) { done = true; });
    for (auto _ : state) {
        done = false;
        client.sendBinaryMessage(exchange.request);
        runUntil(done);
    }
    state.counters["reply_bytes"] = double(exchange.reply.size());
}

// The launcher's whole path (service, client, call table, codec, events)
// against a peer that answers from a template with the request id spliced
// in, so that the figure compares with the bare exchange. With the argument
// 1 a listener hears the service's start-game event, as the launcher does.
void BM_StartGameRoundTrip(benchmark::State &state)
{
    const Exchange exchange = sampleExchange();
    QWebSocketServer server(QStringLiteral("template"), QWebSocketServer::NonSecureMode);
    server.setSupportedSubprotocols({QStringLiteral("amf3")});
    server.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server, &QWebSocketServer::newConnection, [&] {
        QWebSocket *peer = server.nextPendingConnection();
        QObject::connect(peer, &QWebSocket::binaryMessageReceived, [&exchange, peer](const QByteArray &request) {
            // Both messages end with the 36-character request id.
            peer->sendBinaryMessage(exchange.reply.left(exchange.reply.size() - 36) + request.right(36));
        });
    });
    QObject owner;
    SylvaraClientImpl client(QStringLiteral("ws://127.0.0.1:%1/").arg(server.serverPort()));
    bool done = false;
    client.addEventListener(QStringLiteral("open"), [&](Event &) { done = true; });
    client.open();
    runUntil(done);
    PlayerRemotingService service(&client);
    if (state.range(0) == 1)
        service.addEventListener(PlayerServiceEvent::START_GAME_EVENT, [](Event &) {});
    Slot_Betting_Parameters *params = WireFixtures::slotBet(&owner, 5);
    for (auto _ : state) {
        done = false;
        service.start_game(params, RpcHandler([&](Event *, const QVariant &) { done = true; }), RpcHandler());
        runUntil(done);
    }
}

// The same call against the test game server, which decodes every request
// and encodes its reply: the server's share is in this figure too.
void BM_StartGameThroughTestServer(benchmark::State &state)
{
    TestGameServer server;
    QObject owner;
    QObject *response = WireFixtures::startGameReply(&owner);
    server.onCall(QStringLiteral("START_GAME"), [&server, response](const TestGameServer::Call &call) {
        server.reply(call, QVariant::fromValue(response));
    });
    SylvaraClientImpl client(server.url().toString());
    client.open();
    bool done = false;
    client.addEventListener(QStringLiteral("open"), [&](Event &) { done = true; });
    runUntil(done);
    PlayerRemotingService service(&client);
    Slot_Betting_Parameters *params = WireFixtures::slotBet(&owner, 5);
    for (auto _ : state) {
        done = false;
        service.start_game(params, RpcHandler([&](Event *, const QVariant &) { done = true; }), RpcHandler());
        runUntil(done);
    }
}

} // namespace

// Registered by hand so that main() can print the ratio of the two.
int main(int argc, char **argv)
{
    HeapTuning::applyForLargeBuffers(); // as the launcher's main does
    qputenv("QT_LOGGING_RULES", "quaylight.*=false");
    QCoreApplication app(argc, argv);
    WireFixtures::registerAll();
    benchmark::Initialize(&argc, argv);

    struct Reporter : benchmark::ConsoleReporter
    {
        void ReportRuns(const std::vector<Run> &runs) override
        {
            for (const Run &run : runs) {
                // With repetitions only the mean counts.
                if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean")
                    continue;
                const double us = run.GetAdjustedRealTime(); // in the benchmarks' unit
                if (run.benchmark_name().find("BM_BareWebSocketExchange") == 0)
                    g_bareUs = us;
                else if (run.benchmark_name().find("BM_StartGameRoundTrip/0") == 0)
                    g_fullUs = us;
            }
            ConsoleReporter::ReportRuns(runs);
        }
    } reporter;
    benchmark::RegisterBenchmark("BM_BareWebSocketExchange", BM_BareWebSocketExchange)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_StartGameRoundTrip", BM_StartGameRoundTrip)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_StartGameThroughTestServer", BM_StartGameThroughTestServer)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_bareUs > 0 && g_fullUs > 0)
        std::printf("start-game round trip %.1f us, bare exchange %.1f us, ratio %.2fx (aim: at most 1.5x)\n",
                    g_fullUs, g_bareUs, g_fullUs / g_bareUs);
    benchmark::Shutdown();
    return 0;
}
