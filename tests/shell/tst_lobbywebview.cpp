/*
 * Tests the lobby web view at two levels: the address rules alone, and real pages loaded by the
 * web engine from a local server. Scripts in those pages follow links after short delays; web
 * addresses are followed, the application's own links are handed out through linkCaught, and other
 * schemes are refused. One test runs the whole application, from the lobby page to a launcher and
 * back to the lobby address on exit. Whether the engine works is found out once at the start, and
 * the page tests skip themselves if it does not.
 */
#include "shell/LobbyWebView.h"
#include "shell/Quaylight.h"
#include "shell/ShellRuntime.h"

#include "platform/AppStorage.h"
#include "utils/LauncherParams.h"

#include "support/FakeRuntimeFacts.h"
#include "support/TestHttpServer.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Notes opened addresses instead of passing them to the system, and counts exits so that exitApp()
// does not end the test process.
class FakeShellRuntime final : public ShellRuntime
{
public:
    QList<QUrl> opened;
    int exits = 0;
    void openUrl(const QUrl &url, const QString &) override { opened << url; }
    void setKeepAwake(bool) override {}
    void exit(int) override { ++exits; }
    void armExitWatchdog(int, int) override {}
};

// Percent-encoding the compact JSON lets it stand both in a query value and inside a single-quoted
// script string: {"a":1} becomes %7B%22a%22%3A1%7D.
QByteArray encodedJson(const QVariantMap &params)
{
    return QUrl::toPercentEncoding(QString::fromUtf8(QJsonDocument::fromVariant(params).toJson(QJsonDocument::Compact)));
}

// A lobby page whose picture and inner frame are broken, and which follows
// the given links one after the other, a moment apart.
QByteArray lobbyPage(const QList<QByteArray> &links)
{
    QByteArray script;
    // In milliseconds: the links fire at 300, 1000, 1700 and so on. The gap gives each navigation
    // time to be dealt with before the next assignment replaces it.
    int delay = 300;
    for (const QByteArray &link : links) {
        script += "setTimeout(function(){ window.location.href = '" + link + "'; }, " + QByteArray::number(delay) + ");";
        delay += 700;
    }
    // The tests register no route for the picture or the frame. The frame's path contains the word
    // dsklm2 without having that scheme, so it must not be caught as a link either.
    return "<html><body style='background:#1b3a5c;color:white'><h1>Lobby</h1>"
           "<img src='/missing.png'><iframe src='/dsklm2/broken-frame'></iframe>"
           "<script>" + script + "</script></body></html>";
}
} // namespace

class TestLobbyWebView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void isAppLink_data();
    void isAppLink();
    void navigationFor_data();
    void navigationFor();
    void catchesOnlyItsOwnScheme();
    void foreignSchemesAreRefused();
    void failingPageIsReported();
    void phoneRoadLaunchesFromThePage();

private:
    bool m_webEngine = false;
};

// Builds a throwaway view just to ask whether it is valid. Without an engine the address tests
// still run and the page tests are skipped, so a machine that lacks one gives a warning, not
// failures.
void TestLobbyWebView::initTestCase()
{
    QQmlEngine engine;
    QQuickItem stage;
    LobbyWebView probe(&engine, &stage);
    m_webEngine = probe.isValid();
    if (!m_webEngine)
        qWarning("no web engine here: %s", qPrintable(probe.errorString()));
}

// The scheme has to be exactly dsklm2, ended by its colon; the slashes after it are optional. The
// word elsewhere in the address, or inside a longer scheme, does not count.
void TestLobbyWebView::isAppLink_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("expected");
    QTest::newRow("own scheme") << "dsklm2://launch?p=%7B%7D" << true;
    QTest::newRow("own scheme, no slashes") << "dsklm2:%7B%7D" << true;
    QTest::newRow("word in the path") << "https://lobby/dsklm2/page" << false;
    QTest::newRow("word in the query") << "https://lobby/?go=dsklm2:x" << false;
    QTest::newRow("longer scheme") << "dsklm22://x" << false;
    QTest::newRow("scheme as a prefix") << "xdsklm2://x" << false;
}

void TestLobbyWebView::isAppLink()
{
    QFETCH(QString, url);
    QFETCH(bool, expected);
    QCOMPARE(LobbyWebView::isAppLink(url), expected);
}

// Besides http and https, about:blank is followed as well. Anything that is neither followed nor
// the application's own link is refused, local files and telephone numbers included. The enum
// values travel as int, which a QtTest column can hold without further registration.
void TestLobbyWebView::navigationFor_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("expected");
    const int follow = LobbyWebView::Follow, caught = LobbyWebView::Catch, refused = LobbyWebView::Refuse;
    QTest::newRow("https page") << "https://lobby/games.html" << follow;
    QTest::newRow("http page") << "http://127.0.0.1:8080/" << follow;
    QTest::newRow("blank frame") << "about:blank" << follow;
    QTest::newRow("own scheme") << "dsklm2://launch?p=%7B%7D" << caught;
    QTest::newRow("own scheme, no slashes") << "dsklm2:%7B%7D" << caught;
    QTest::newRow("mail") << "mailto:someone@127.0.0.1" << refused;
    QTest::newRow("made-up scheme") << "ssh-probe://127.0.0.1/" << refused;
    QTest::newRow("own scheme as a prefix") << "dsklm2x:%7B%7D" << refused;
    QTest::newRow("own scheme inside") << "xdsklm2://x" << refused;
    QTest::newRow("local file") << "file:///etc/passwd" << refused;
    QTest::newRow("telephone") << "tel:+100" << refused;
}

void TestLobbyWebView::navigationFor()
{
    QFETCH(QString, url);
    QFETCH(int, expected);
    QCOMPARE(int(LobbyWebView::navigationFor(url)), expected);
}

// Records the links the desktop would have been asked to open.
class DesktopHandlers : public QObject
{
    Q_OBJECT
public:
    // setUrlHandler() finds the slot by its name, so open must remain an invokable slot that takes
    // one QUrl. The registration holds for the whole process and covers only the listed schemes.
    explicit DesktopHandlers(const QStringList &schemes) : m_schemes(schemes)
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    // The handlers are process-wide, so they are removed here to give later tests the desktop's
    // ordinary behaviour back.
    ~DesktopHandlers() override
    {
        for (const QString &scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;
public Q_SLOTS:
    void open(const QUrl &url) { opened << url; }
private:
    QStringList m_schemes;
};

void TestLobbyWebView::foreignSchemesAreRefused()
{
    if (!m_webEngine)
        QSKIP("the web engine does not run here");
    // Registered before the page loads, so a link passed on to the desktop would land in opened
    // and not start a mail program.
    DesktopHandlers desktop({QStringLiteral("mailto"), QStringLiteral("ssh-probe"), QStringLiteral("dsklm2x")});
    TestHttpServer server;
    // No tap anywhere: the page and an inner frame try foreign schemes first, then hand over the real link.
    const QByteArray frame = "<html><body><script>"
                             "setTimeout(function(){ window.location.href = 'ssh-probe://127.0.0.1/frame'; }, 100);"
                             "</script></body></html>";
    server.route(QStringLiteral("/frame.html"), TestHttpServer::Reply::ok(frame, "text/html"));
    const QByteArray link = "dsklm2://launch?params=" + encodedJson({{QStringLiteral("a"), 1}});
    // The foreign links come at 200, 400 and 600 ms and the real one at 2500 ms. The long gap
    // leaves time for a wrong reaction to show before the catch ends the wait.
    const QByteArray page = "<html><body><h1>Lobby</h1><iframe src='/frame.html'></iframe><script>"
                            "setTimeout(function(){ window.location.href = 'mailto:someone@127.0.0.1'; }, 200);"
                            "setTimeout(function(){ window.location.href = 'ssh-probe://127.0.0.1/page'; }, 400);"
                            "setTimeout(function(){ window.location.href = 'dsklm2x:%7B%7D'; }, 600);"
                            "setTimeout(function(){ window.location.href = '" + link + "'; }, 2500);"
                            "</script></body></html>";
    server.route(QStringLiteral("/lobby.html"), TestHttpServer::Reply::ok(page, "text/html"));

    // Window, engine and view are declared in this order so that the view is destroyed first,
    // while the engine and the item it was given still exist.
    QQuickWindow window;
    window.resize(480, 320);
    window.show();
    QQmlEngine engine;
    LobbyWebView view(&engine, window.contentItem());
    QSignalSpy failed(&view, &LobbyWebView::loadFailed);
    QSignalSpy caught(&view, &LobbyWebView::linkCaught);
    view.load(server.url(QStringLiteral("/lobby.html")).toString());
    // If a foreign link were caught, it would come first and fail the comparison of the signal's
    // argument below.
    QTRY_COMPARE_WITH_TIMEOUT(caught.count(), 1, 30000);
    QCOMPARE(caught.at(0).at(0).toString(), QString::fromLatin1(link));
    QCOMPARE(desktop.opened, QList<QUrl>());
    QCOMPARE(failed.count(), 0); // a refused link is not the page's failure
}

void TestLobbyWebView::catchesOnlyItsOwnScheme()
{
    if (!m_webEngine)
        QSKIP("the web engine does not run here");
    TestHttpServer server;
    const QByteArray link = "dsklm2://launch?params=" + encodedJson({{QStringLiteral("a"), 1}});
    server.route(QStringLiteral("/lobby.html"), TestHttpServer::Reply::ok(lobbyPage({link}), "text/html"));

    QQuickWindow window;
    window.resize(480, 320);
    window.show();
    QQmlEngine engine;
    LobbyWebView view(&engine, window.contentItem());
    QVERIFY(view.isValid());
    QSignalSpy loaded(&view, &LobbyWebView::loaded);
    QSignalSpy failed(&view, &LobbyWebView::loadFailed);
    QSignalSpy caught(&view, &LobbyWebView::linkCaught);
    view.load(server.url(QStringLiteral("/lobby.html")).toString());
    QTRY_COMPARE_WITH_TIMEOUT(caught.count(), 1, 30000);
    QCOMPARE(caught.at(0).at(0).toString(), QString::fromLatin1(link));
    // Only a lower bound, so the test does not depend on how often loaded is raised.
    QVERIFY(loaded.count() >= 1);
    QCOMPARE(failed.count(), 0); // the broken picture and frame are not the page's failure
    // Leaves a picture of the window for a person to look at, in the directory named by
    // QL_TEST_ARTIFACTS or else the temporary one. The result of save() is not checked, so a
    // picture that cannot be written does not fail the test.
    const QString dir = qEnvironmentVariable("QL_TEST_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(dir);
    window.grabWindow().save(dir + QStringLiteral("/lobby-webview.png"));
}

void TestLobbyWebView::failingPageIsReported()
{
    if (!m_webEngine)
        QSKIP("the web engine does not run here");
    // The port is borrowed from a server that is destroyed at the end of the block, so the page is
    // then asked for where that server no longer listens.
    quint16 closedPort = 0;
    {
        TestHttpServer gone;
        closedPort = gone.port();
    }
    QQuickWindow window;
    QQmlEngine engine;
    LobbyWebView view(&engine, window.contentItem());
    QSignalSpy failed(&view, &LobbyWebView::loadFailed);
    // With dsklm2 in its path, the address also shows that a failing page is reported as such and
    // not taken for an application link. loadFailed must carry the address exactly as it was
    // given.
    const QString url = QStringLiteral("http://127.0.0.1:%1/dsklm2/lobby.html").arg(closedPort);
    view.load(url);
    QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 30000);
    QCOMPARE(failed.at(0).at(0).toString(), url);
}

void TestLobbyWebView::phoneRoadLaunchesFromThePage()
{
    if (!m_webEngine)
        QSKIP("the web engine does not run here");
    FakeRuntimeFacts facts;
    // The Android text puts the application on the web view road. It is set before Quaylight is
    // built.
    facts.versionText = QStringLiteral("AND 32,0");
    QTemporaryDir dir;
    // Declared after dir, so the storage is released before the temporary directory is deleted.
    ScopedAppStorage storage(dir.path());
    TestHttpServer server;
    // Nothing has to answer at the ws address, because the test waits only for a launcher to
    // exist. callbackTarget starts out naming another site, so the later comparison shows that the
    // lobby address replaces it.
    const QVariantMap params{{QStringLiteral("launchUrl"), QStringLiteral("ws://127.0.0.1:1/ws?token=t&sign=s")},
                             {QStringLiteral("type"), QStringLiteral("SYLVARA")},
                             {QStringLiteral("callbackTarget"), QStringLiteral("https://elsewhere/")}};
    // A broken link first: the page stays for the next one.
    const QByteArray broken = "dsklm2://launch?params=%7B%22launchUrl%22%3A";
    const QByteArray good = "dsklm2://launch?params=" + encodedJson(params);
    // The broken link's parameters decode to {"launchUrl": with neither value nor closing brace,
    // which is not valid JSON. It fires at 300 ms and the good link at 1000 ms, so the page has to
    // survive the first to deliver the second.
    server.route(QStringLiteral("/lobby.html"), TestHttpServer::Reply::ok(lobbyPage({broken, good}), "text/html"));
    // A static setting, shared by the whole process: it is made before the application opens its
    // lobby page and cleared at the end of the test.
    WebViewRoad::setBuiltInLobbyUrl(server.url(QStringLiteral("/lobby.html")).toString());

    FakeShellRuntime runtime;
    Quaylight app(&runtime);
    app.onInvoke({});
    app.onAppComplete();
    QVERIFY(app.webView());
    QCOMPARE(app.webViewRoad()->state(), WebViewRoad::State::Loading);
    // The page load, the broken link and the good one all happen within this wait. Once the
    // launcher exists, the web view must be gone.
    QTRY_VERIFY_WITH_TIMEOUT(app.launcher(), 30000);
    QVERIFY(!app.webView());
    QCOMPARE(app.webViewRoad()->state(), WebViewRoad::State::Launched);
    QCOMPARE(app.router()->phase(), LaunchRouter::Phase::Running);
    QCOMPARE(app.launcherParams()->value(QStringLiteral("callbackTarget")).toString(), WebViewRoad::builtInLobbyUrl());
    // Leaving sends the player back to the callback target, so the runtime must have been asked to
    // open exactly one address, the lobby's.
    app.exitApp();
    QCOMPARE(runtime.opened.size(), 1);
    QCOMPARE(runtime.opened.first().toString(), WebViewRoad::builtInLobbyUrl());
    WebViewRoad::setBuiltInLobbyUrl(QString());
}

// A main of its own stands in for the QtTest macro, because the attribute and the environment have
// to be set before the application object exists.
int main(int argc, char **argv)
{
    // The web engine's own set-up: shared contexts, and no sandbox for root.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Both variables must be in place before the first web view is made, which initTestCase() does
    // as soon as the tests start.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox");
    // The page tests open Quick windows, so a QCoreApplication would not be enough here.
    QGuiApplication app(argc, argv);
    TestLobbyWebView test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_lobbywebview.moc"
