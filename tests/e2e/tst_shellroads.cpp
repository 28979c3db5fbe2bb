#include "DemoSite.h"

#include "support/RuntimeDir.h"
#include "transport/WireClassRegistration.h"
#include "support/TestHttpServer.h"

#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include <csignal>

namespace {
// The test's own servers answer from this event loop, so the test never
// blocks on a process: it waits with QTRY_* or a local event loop.

// A private runtime and storage folder per run, as another user session
// would have: nothing is shared with a quaylight running elsewhere.
QProcessEnvironment environmentIn(const QTemporaryDir &dir, const QString &platform = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), makePrivateRuntimeDir(dir.filePath(QStringLiteral("run"))));
    env.insert(QStringLiteral("QL_STORAGE_DIR"), dir.filePath(QStringLiteral("storage")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!platform.isEmpty())
        env.insert(QStringLiteral("QL_PLATFORM_CODE"), platform);
    return env;
}

// Runs the demo lobby on these launch parameters until it ends (it closes
// the game 1.5 s after quaylight is ready); what it printed, or empty when it
// did not end in time.
QByteArray runDemoLobby(const QTemporaryDir &dir, const QVariantMap &params, int timeoutMs)
{
    QFile paramsFile(dir.filePath(QStringLiteral("params.json")));
    if (!paramsFile.open(QIODevice::WriteOnly))
        return {};
    paramsFile.write(QJsonDocument::fromVariant(params).toJson());
    paramsFile.close();
    QProcess lobby;
    lobby.setProcessEnvironment(environmentIn(dir));
    lobby.setProcessChannelMode(QProcess::MergedChannels);
    lobby.start(QStringLiteral(DEMO_LOBBY_PROGRAM),
                {QStringLiteral("--quaylight"), QStringLiteral(QUAYLIGHT_PROGRAM), QStringLiteral("--params"),
                 paramsFile.fileName(), QStringLiteral("--close-after-ms"), QStringLiteral("1500"),
                 QStringLiteral("--timeout-ms"), QString::number(timeoutMs)});
    // The test's own servers answer on this thread while the lobby runs.
    QEventLoop loop;
    QObject::connect(&lobby, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs + 30000, &loop, &QEventLoop::quit);
    if (lobby.state() != QProcess::NotRunning)
        loop.exec();
    if (lobby.state() != QProcess::NotRunning) {
        lobby.kill();
        lobby.waitForFinished();
        return {};
    }
    QByteArray output = lobby.readAll();
    if (lobby.exitCode() != 0)
        output += "\n(demo lobby ended with " + QByteArray::number(lobby.exitCode()) + ")";
    return output;
}

QString linkFor(const QVariantMap &params)
{
    const QByteArray json = QJsonDocument::fromVariant(params).toJson(QJsonDocument::Compact);
    return QStringLiteral("dsklm2://launch?params=") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(json)));
}
} // namespace

class TestShellRoads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void desktopLobbyDrivesTheApp();
    void linkRoadUnderPhoneOverride();
    void secondStartForwardsItsLink();
    void callbackKeepsSecretsOutOfTheLog();
    void debugLinesOnlyWhenAskedFor_data();
    void debugLinesOnlyWhenAskedFor();
    void exitThatTricklesStillEnds();
    void desktopExitEndsAfterLauncherClosed();
};

void TestShellRoads::desktopLobbyDrivesTheApp()
{
    QTemporaryDir dir;
    TestHttpServer server;
    server.route(QStringLiteral("/exit"), TestHttpServer::Reply::ok("bye"));
    const QByteArray output = runDemoLobby(dir,
                                           {{QStringLiteral("exitUrl"), server.url(QStringLiteral("/exit")).toString()},
                                            {QStringLiteral("endpointUri"), QStringLiteral("ws://127.0.0.1:1/ws")}},
                                           60000);
    QVERIFY2(!output.isEmpty() && !output.contains("(demo lobby ended with"), output.constData());
    QVERIFY(output.contains("quaylight is ready"));
    QVERIFY(output.contains("launcherClosed"));
    QCOMPARE(server.hits(QStringLiteral("/exit")), 1);
}

void TestShellRoads::linkRoadUnderPhoneOverride()
{
    QTemporaryDir dir;
    TestHttpServer server;
    server.route(QStringLiteral("/exit"), TestHttpServer::Reply::ok("bye"));
    server.route(QStringLiteral("/lobby/ping"), TestHttpServer::Reply::ok("pong"));
    const QVariantMap params{
        {QStringLiteral("launchUrl"), QStringLiteral("ws://127.0.0.1:1/ws?token=tok&sign=sig")},
        {QStringLiteral("type"), QStringLiteral("SYLVARA")},
        {QStringLiteral("serverUrl"), server.url(QStringLiteral("")).toString()},
        {QStringLiteral("cookies"), QStringLiteral("sid=7")},
        {QStringLiteral("exitUrl"), server.url(QStringLiteral("/exit")).toString()}};

    QProcess app;
    app.setProcessEnvironment(environmentIn(dir, QStringLiteral("AND")));
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QStringLiteral(QUAYLIGHT_PROGRAM), {linkFor(params)});
    QVERIFY(app.waitForStarted());
    // The first keep-alive ping comes 30 s after the start; the launcher
    // itself may end the session before, which ends the app through its exit.
    QTRY_VERIFY_WITH_TIMEOUT(server.hits(QStringLiteral("/lobby/ping")) > 0 || app.state() == QProcess::NotRunning, 45000);
    // A session that failed by itself (no game server there) ends the app
    // as a failure; one the signal ended, as an orderly close.
    const bool endedByItself = app.state() == QProcess::NotRunning;
    if (!endedByItself) {
        QCOMPARE(server.lastRequest(QStringLiteral("/lobby/ping")).header("cookie"), QByteArray("sid=7"));
        ::kill(pid_t(app.processId()), SIGTERM);
    }
    QTRY_VERIFY_WITH_TIMEOUT(app.state() == QProcess::NotRunning, 40000);
    const QByteArray output = app.readAll();
    QVERIFY2(app.exitStatus() == QProcess::NormalExit && app.exitCode() == (endedByItself ? 1 : 0), output.constData());
    QCOMPARE(server.hits(QStringLiteral("/exit")), 1);
    // The link and its secrets stay out of the log.
    QVERIFY(!output.contains("tok"));
    QVERIFY(!output.contains("sid=7"));
}

void TestShellRoads::secondStartForwardsItsLink()
{
    QTemporaryDir dir;
    TestHttpServer server;
    server.route(QStringLiteral("/exit-first"), TestHttpServer::Reply::ok("bye"));
    server.route(QStringLiteral("/exit-second"), TestHttpServer::Reply::ok("bye"));
    auto params = [&](const QString &exit) {
        return QVariantMap{{QStringLiteral("launchUrl"), QStringLiteral("ws://127.0.0.1:1/ws?token=t&sign=s")},
                           {QStringLiteral("type"), QStringLiteral("SYLVARA")},
                           {QStringLiteral("exitUrl"), server.url(exit).toString()}};
    };
    const QProcessEnvironment env = environmentIn(dir, QStringLiteral("AND"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(QUAYLIGHT_PROGRAM), {linkFor(params(QStringLiteral("/exit-first")))});
    QVERIFY(first.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("run/instance#com.kelto.Quaylight")))
                                 || first.state() == QProcess::NotRunning, 20000);
    if (first.state() == QProcess::NotRunning)
        QSKIP("the first start ended its session before a second could reach it");

    // A later invoke with valid parameters ends the running app with the
    // new object's exit settings; the second process itself just ends.
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(QStringLiteral(QUAYLIGHT_PROGRAM), {linkFor(params(QStringLiteral("/exit-second")))});
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
    QCOMPARE(second.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(first.state() == QProcess::NotRunning, 40000);
    QCOMPARE(server.hits(QStringLiteral("/exit-second")), 1);
    QCOMPARE(server.hits(QStringLiteral("/exit-first")), 0);
}

void TestShellRoads::callbackKeepsSecretsOutOfTheLog()
{
    QTemporaryDir dir;
    TestHttpServer server;
    server.route(QStringLiteral("/exit"), TestHttpServer::Reply::ok("bye"));
    // The callback carries the per-app settings, the lobby's cookies among them, in its query.
    const QVariantMap params{
        {QStringLiteral("launchUrl"), QStringLiteral("ws://127.0.0.1:1/ws?token=TOKENMARK&sign=SIGNMARK")},
        {QStringLiteral("sessionId"), QStringLiteral("SESSIONMARK")},
        {QStringLiteral("type"), QStringLiteral("SYLVARA")},
        {QStringLiteral("cookies"), QStringLiteral("sid=COOKIEMARK")},
        {QStringLiteral("callbackTarget"), server.url(QStringLiteral("/back")).toString()},
        {QStringLiteral("callbackPassParams"), true},
        {QStringLiteral("exitUrl"), server.url(QStringLiteral("/exit")).toString()}};
    QProcessEnvironment env = environmentIn(dir, QStringLiteral("LNX"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*=true")); // every category, every level
    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QStringLiteral(QUAYLIGHT_PROGRAM), {linkFor(params)});
    QVERIFY(app.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("run/instance#com.kelto.Quaylight")))
                                 || app.state() == QProcess::NotRunning, 20000);
    if (app.state() != QProcess::NotRunning)
        ::kill(pid_t(app.processId()), SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(app.state() == QProcess::NotRunning, 40000);
    const QByteArray output = app.readAll();
    QCOMPARE(server.hits(QStringLiteral("/exit")), 1);
    QVERIFY2(output.contains("opening the callback"), output.right(2000).constData());
    for (const QByteArray marker : {"TOKENMARK", "SESSIONMARK", "SIGNMARK", "COOKIEMARK"})
        QVERIFY2(!output.contains(marker), marker.constData());
}

void TestShellRoads::debugLinesOnlyWhenAskedFor_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("debugLines");
    QTest::newRow("as installed") << QStringList() << QString() << false;
    QTest::newRow("--verbose") << QStringList{QStringLiteral("--verbose")} << QString() << true;
    QTest::newRow("logging rules") << QStringList() << QStringLiteral("quaylight.transport.*.debug=true") << true;
}

// A session that plays up to the game's first frame: the records it
// received are logged line by line only when the user asks for debug lines.
void TestShellRoads::debugLinesOnlyWhenAskedFor()
{
    QFETCH(QStringList, options);
    QFETCH(QString, rules);
    QFETCH(bool, debugLines);
    WireClassRegistration::registerAll();
    QTemporaryDir dir;
    DemoSite site;
    QVERIFY(site.files.port() != 0);

    QProcessEnvironment env = environmentIn(dir);
    env.insert(QStringLiteral("QL_PASS_PHRASE"), QStringLiteral(QL_DEMO_PHRASE));
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (!rules.isEmpty())
        env.insert(QStringLiteral("QT_LOGGING_RULES"), rules);
    QProcess app;
    app.setProcessEnvironment(env);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(QStringLiteral(QUAYLIGHT_PROGRAM), QStringList{site.link()} + options);
    QVERIFY(app.waitForStarted());
    const auto stop = qScopeGuard([&app] {
        app.kill();
        app.waitForFinished(10000);
    });
    QByteArray output;
    QTRY_VERIFY_WITH_TIMEOUT((output += app.readAll()).contains("the game's first frame is out")
                                 || app.state() == QProcess::NotRunning, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!site.game.seen().clientInfo.isEmpty(), 20000);
    ::kill(pid_t(app.processId()), SIGTERM);
    QTRY_VERIFY_WITH_TIMEOUT(app.state() == QProcess::NotRunning, 40000);
    output += app.readAll();
    QVERIFY2(output.contains("the game's first frame is out"), output.constData());
    QCOMPARE(output.contains(" debug: "), debugLines);
}

// An exit URL that answers a byte at a time: a signal during the exit ends
// the app, and without one the exit's own deadline does.
void TestShellRoads::exitThatTricklesStillEnds()
{
    for (const bool signalAgain : {true, false}) {
        QTemporaryDir dir;
        TestHttpServer server;
        server.route(QStringLiteral("/exit"), TestHttpServer::Reply::trickle(QByteArray(100000, 'x'), 200));
        const QVariantMap params{{QStringLiteral("launchUrl"), QStringLiteral("ws://127.0.0.1:1/ws?token=t&sign=s")},
                                 {QStringLiteral("type"), QStringLiteral("SYLVARA")},
                                 {QStringLiteral("exitUrl"), server.url(QStringLiteral("/exit")).toString()}};
        QProcess app;
        app.setProcessEnvironment(environmentIn(dir, QStringLiteral("AND")));
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(QStringLiteral(QUAYLIGHT_PROGRAM), {linkFor(params)});
        QVERIFY(app.waitForStarted());
        // Its handlers are in place once it listens for a second start.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.filePath(QStringLiteral("run/instance#com.kelto.Quaylight")))
                                     || app.state() == QProcess::NotRunning, 20000);
        QVERIFY(app.state() != QProcess::NotRunning);
        ::kill(pid_t(app.processId()), SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(server.hits(QStringLiteral("/exit")) == 1 || app.state() == QProcess::NotRunning, 30000);
        QVERIFY2(server.hits(QStringLiteral("/exit")) == 1, app.readAll().constData());
        if (signalAgain && app.state() != QProcess::NotRunning)
            ::kill(pid_t(app.processId()), SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(app.state() == QProcess::NotRunning, 60000);
        const QByteArray output = app.readAll();
        QVERIFY2(app.exitStatus() == QProcess::NormalExit, output.constData());
    }
}

// Once the lobby has heard "launcherClosed" the app ends, also when its
// exit URL answers a byte at a time.
void TestShellRoads::desktopExitEndsAfterLauncherClosed()
{
    QTemporaryDir dir;
    TestHttpServer server;
    server.route(QStringLiteral("/exit"), TestHttpServer::Reply::trickle(QByteArray(100000, 'x'), 200));
    server.route(QStringLiteral("/conf.xml"), TestHttpServer::Reply::stall());
    const QByteArray output = runDemoLobby(
        dir,
        {{QStringLiteral("exitUrl"), server.url(QStringLiteral("/exit")).toString()},
         {QStringLiteral("endpointUri"), QStringLiteral("ws://127.0.0.1:%1/ws").arg(server.port())}},
        90000);
    QVERIFY2(output.contains("launcherClosed"), output.constData());
    QVERIFY2(output.contains("quaylight ended with 0"), output.constData());
    QCOMPARE(server.hits(QStringLiteral("/exit")), 1);
}

QTEST_GUILESS_MAIN(TestShellRoads)
#include "tst_shellroads.moc"
