#include "DemoFileServer.h"
#include "DemoHost.h"

#include "lobby/launcher/Launcher.h"
#include "resources/Decryptor.h"
#include "support/VirtualScheduler.h"
#include "utils/LauncherParams.h"

#include <QJsonDocument>
#include <QProcess>
#include <QQuickItem>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

// The demo with its game server switched off (the demo server serves the
// profile and the game's files, but nothing answers the WebSocket) or one
// that drops the connection: the player must read why the game cannot run,
// and the session must end as a failure.
class TestFailureRoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void launcherShowsWhyThenEndsAsAFailure();
    void demoLobbyRoadEndsNonZeroAfterTheMessage_data();
    void demoLobbyRoadEndsNonZeroAfterTheMessage();
};

namespace {
const QString ShotsFolder = qEnvironmentVariable("QL_TEST_ARTIFACTS", QDir::tempPath());

// Where the demo server's game server answers when it runs.
QString switchedOffEndpoint(quint16 port)
{
    return QStringLiteral("ws://127.0.0.1:%1/game").arg(port);
}
} // namespace

void TestFailureRoad::launcherShowsWhyThenEndsAsAFailure()
{
    Decryptor::ScopedPhrase phrase(QStringLiteral(QL_DEMO_PHRASE));
    ScopedVirtualScheduler clock;
    DemoFileServer files(QStringLiteral(QL_DEMO_SITE));
    QVERIFY(files.listen(QHostAddress::LocalHost, 0));
    LauncherParams params;
    DemoHost::fillLaunchValues(&params, files.baseUrl(), switchedOffEndpoint(files.port()), QStringLiteral("s"),
                               QStringLiteral("x"), QStringLiteral("demo_orchard"));
    DemoHost host;
    QList<int> unloaded;
    connect(&host, &DemoHost::unloaded, this, [&unloaded](int code) { unloaded << code; });
    host.start(&params);
    QVERIFY(host.launcher());
    QPointer<Launcher> launcher = host.launcher();

    auto *window = launcher->findChild<QQuickItem *>(QStringLiteral("closeGameWindow"));
    auto *label = launcher->findChild<QQuickItem *>(QStringLiteral("closeGameInfoLabel"));
    QVERIFY(window && label);
    QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), 30000);
    QCOMPARE(window->property("title").toString(), QStringLiteral("Connection failed"));
    const QString text = label->property("text").toString();
    QVERIFY2(text.contains(QStringLiteral("game server could not be reached")), qPrintable(text));
    QDir().mkpath(ShotsFolder);
    QVERIFY(host.view()->grabWindow().save(ShotsFolder + QStringLiteral("/e2e-game-server-off.png")));

    // The message stays up for the whole bound, then the session ends by
    // itself, as a failure.
    clock->advance(Launcher::FailureShowMs - 1);
    QCoreApplication::processEvents();
    QVERIFY(window->isVisible());
    QVERIFY(unloaded.isEmpty());
    clock->advance(1);
    QTRY_COMPARE_WITH_TIMEOUT(unloaded.size(), 1, 10000);
    QVERIFY(launcher);
    QCOMPARE(launcher->exitStatus(), 1); // the general error
}

void TestFailureRoad::demoLobbyRoadEndsNonZeroAfterTheMessage_data()
{
    QTest::addColumn<QStringList>("serverOptions");
    QTest::addColumn<QString>("why");
    QTest::newRow("game server switched off") << QStringList{QStringLiteral("--no-game-server")}
                                              << QStringLiteral("game server could not be reached");
    QTest::newRow("connection dropped in the game")
        << QStringList{QStringLiteral("--drop-after-ms"), QStringLiteral("3000")}
        << QStringLiteral("connection to the game server was lost");
}

// The whole demo road as scripts/demo --failure runs it: the demo server
// without its game server (or one that drops the connection), the demo lobby
// and quaylight, each its own process.
void TestFailureRoad::demoLobbyRoadEndsNonZeroAfterTheMessage()
{
    QFETCH(QStringList, serverOptions);
    QFETCH(QString, why);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString run = dir.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(run));
    QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    env.insert(QStringLiteral("QL_STORAGE_DIR"), dir.filePath(QStringLiteral("storage")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QL_PASS_PHRASE"), QStringLiteral(QL_DEMO_PHRASE));
    env.insert(QStringLiteral("QL_SOUND"), QStringLiteral("silent"));

    QProcess server;
    server.setProcessEnvironment(env);
    const QString ready = dir.filePath(QStringLiteral("ready.json"));
    server.start(QStringLiteral(DEMO_SERVER_PROGRAM),
                 QStringList{QStringLiteral("--site"), QStringLiteral(QL_DEMO_SITE), QStringLiteral("--ready-file"), ready}
                     + serverOptions);
    QVERIFY(server.waitForStarted());
    const auto stopServer = qScopeGuard([&server] {
        server.terminate();
        if (!server.waitForFinished(10000))
            server.kill();
    });
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(ready).size() > 0 || server.state() == QProcess::NotRunning, 30000);
    QFile readyFile(ready);
    QVERIFY(readyFile.open(QIODevice::ReadOnly));
    const QVariantMap addresses = QJsonDocument::fromJson(readyFile.readAll()).toVariant().toMap();
    const QUrl web(addresses.value(QStringLiteral("http")).toString());
    QVERIFY(web.port() > 0);
    // Switched off, it names no game-server endpoint: the launcher is sent
    // where it would answer.
    const QString endpoint = addresses.value(QStringLiteral("endpoint"), switchedOffEndpoint(quint16(web.port()))).toString();
    QCOMPARE(addresses.contains(QStringLiteral("endpoint")), !serverOptions.contains(QStringLiteral("--no-game-server")));

    QProcess lobby;
    lobby.setProcessEnvironment(env);
    lobby.setProcessChannelMode(QProcess::MergedChannels);
    lobby.start(QStringLiteral(DEMO_LOBBY_PROGRAM),
                {QStringLiteral("--quaylight"), QStringLiteral(QUAYLIGHT_PROGRAM), QStringLiteral("--endpoint"),
                 endpoint, QStringLiteral("--content"), QStringLiteral("demo_orchard"),
                 QStringLiteral("--expect-failure"), QStringLiteral("--timeout-ms"), QStringLiteral("90000")});
    QVERIFY(lobby.waitForStarted());
    const auto stopLobby = qScopeGuard([&lobby] {
        lobby.kill();
        lobby.waitForFinished(10000);
    });
    // The message's 10 s, the exit's own deadline and a loaded machine.
    QTRY_VERIFY_WITH_TIMEOUT(lobby.state() == QProcess::NotRunning, 120000);
    const QString output = QString::fromUtf8(lobby.readAll());
    QVERIFY2(lobby.exitStatus() == QProcess::NormalExit && lobby.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("the session fails: ")) && output.contains(why), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("demo-lobby: launcherClosed")), qPrintable(output));
    const QRegularExpressionMatch ended = QRegularExpression(QStringLiteral("quaylight ended with (-?\\d+)")).match(output);
    QVERIFY2(ended.hasMatch(), qPrintable(output));
    QCOMPARE(ended.captured(1).toInt(), 1); // the general error
}

QTEST_MAIN(TestFailureRoad)
#include "tst_failureroad.moc"
