// demo-server: the demo's web server and game server on one address.
//
//   demo-server --site <folder> [--host 127.0.0.1] [--port 0] [--ws-port <port>]
//               [--no-game-server] [--session s] [--sign x] [--balance 1000.00]
//               [--ready-file <path>] [--jackpot-every 5] [--drop-after-ms N]
//
// The files and the game server share one port, as on a real game server
// (ws://host:port/game), unless --ws-port gives the game server its own.
// Port 0 picks a free port. Once listening it prints one JSON line with
// the web root and the game-server endpoint (also written to --ready-file),
// logs what it serves and every call, and on exit (SIGINT/SIGTERM or
// --exit-after-rounds) logs what it saw: whether the client information and
// the calls came with the expected session and signature. --drop-after-ms
// plays a crashed game server: each connection is dropped, without a closing
// handshake, that long after it was made.

#include "DemoFileServer.h"
#include "DemoGameServer.h"

#include "transport/WireClassRegistration.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

Q_DECLARE_LOGGING_CATEGORY(lcDemoServer)

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("demo-server"));
    // What the server saw, at info; debug lines only when asked for
    // (--verbose, or QT_LOGGING_RULES, which Qt applies over these rules).
    QLoggingCategory::setFilterRules(app.arguments().contains(QStringLiteral("--verbose"))
                                         ? QStringLiteral("quaylight.*.debug=true")
                                         : QStringLiteral("*.debug=false"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Quaylight demo's web server and game server."));
    parser.addHelpOption();
    const QCommandLineOption site(QStringLiteral("site"), QStringLiteral("Folder served over HTTP."), QStringLiteral("folder"));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Address to listen on."), QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption httpPort(QStringLiteral("port"), QStringLiteral("Port of the files and the game server (0: any free one)."), QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption wsPort(QStringLiteral("ws-port"), QStringLiteral("A port of its own for the game server (0: any free one)."), QStringLiteral("port"));
    const QCommandLineOption noGame(QStringLiteral("no-game-server"), QStringLiteral("Serve the files only."));
    const QCommandLineOption session(QStringLiteral("session"), QStringLiteral("Expected session id."), QStringLiteral("text"), QStringLiteral("demo-session"));
    const QCommandLineOption sign(QStringLiteral("sign"), QStringLiteral("Expected signature."), QStringLiteral("text"), QStringLiteral("demo-sign"));
    const QCommandLineOption balance(QStringLiteral("balance"), QStringLiteral("Starting balance."), QStringLiteral("amount"), QStringLiteral("1000.00"));
    const QCommandLineOption readyFile(QStringLiteral("ready-file"), QStringLiteral("Where to write the addresses once listening."), QStringLiteral("path"));
    const QCommandLineOption jackpotEvery(QStringLiteral("jackpot-every"), QStringLiteral("Every Nth round wins the jackpot (0: never)."), QStringLiteral("rounds"), QStringLiteral("5"));
    const QCommandLineOption dropAfter(QStringLiteral("drop-after-ms"),
                                       QStringLiteral("Drop each game connection this long after it was made (0: never)."),
                                       QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption verbose(QStringLiteral("verbose"), QStringLiteral("Log debug lines too."));
    parser.addOptions({site, host, httpPort, wsPort, noGame, session, sign, balance, readyFile, jackpotEvery, dropAfter, verbose});
    parser.process(app);

    if (!parser.isSet(site)) {
        std::fputs("demo-server: --site <folder> is required\n", stderr);
        return 2;
    }
    const QHostAddress address(parser.value(host));
    if (address.isNull()) {
        std::fputs("demo-server: --host is not an address\n", stderr);
        return 2;
    }
    WireClassRegistration::registerAll();

    DemoFileServer files(parser.value(site));
    if (!files.listen(address, quint16(parser.value(httpPort).toUInt())))
        return 1;
    QJsonObject ready{{QStringLiteral("http"), files.baseUrl()}};

    std::unique_ptr<DemoGameServer> game;
    if (!parser.isSet(noGame)) {
        DemoGameServer::Options options;
        options.session = parser.value(session);
        options.sign = parser.value(sign);
        options.balance = parser.value(balance);
        options.jackpotHitEveryRounds = qBound(0, parser.value(jackpotEvery).toInt(), 1000000);
        game = std::make_unique<DemoGameServer>(options);
        if (parser.isSet(wsPort)) {
            if (!game->listen(address, quint16(parser.value(wsPort).toUInt())))
                return 1;
        } else {
            const QString endpoint = QString(files.baseUrl()).replace(QStringLiteral("http://"), QStringLiteral("ws://")) + QStringLiteral("game");
            game->setSharedEndpoint(endpoint);
            files.setUpgradeHandler([&game](QTcpSocket *socket) { game->takeConnection(socket); });
        }
        ready.insert(QStringLiteral("endpoint"), game->endpoint());
        // At most a day: a bound, and well inside a timer's range.
        const int dropAfterMs = qBound(0, parser.value(dropAfter).toInt(), 24 * 3600 * 1000);
        if (dropAfterMs > 0) {
            DemoGameServer *server = game.get();
            QObject::connect(server, &DemoGameServer::clientConnected, server, [server, dropAfterMs] {
                QTimer::singleShot(dropAfterMs, server, [server] {
                    qCInfo(lcDemoServer) << "Dropping the game connection, as a crashed server would";
                    server->dropClient();
                });
            });
        }
    }

    const QByteArray line = QJsonDocument(ready).toJson(QJsonDocument::Compact);
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
    if (parser.isSet(readyFile)) {
        QSaveFile out(parser.value(readyFile));
        if (!out.open(QIODevice::WriteOnly) || out.write(line + '\n') < 0 || !out.commit())
            qCWarning(lcDemoServer) << "Cannot write the ready file";
    }

    // SIGINT / SIGTERM end the loop through a pipe, so the report is written.
    if (::pipe(g_signalPipe) == 0) {
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    }
    const int code = app.exec();
    if (files.pings() > 0)
        qCInfo(lcDemoServer) << "Keep-alive pings:" << files.pings() << "," << files.pingsWithCookie() << "with the lobby cookie";
    if (game) {
        qCInfo(lcDemoServer) << "Saw:" << qPrintable(game->report());
        qCInfo(lcDemoServer) << (game->seen().verified() ? "Verified: client information and calls came with the expected session and signature"
                                                          : "NOT verified: the client information or the expected session and signature were missing");
    }
    return code;
}
