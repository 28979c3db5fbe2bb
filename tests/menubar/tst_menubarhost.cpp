// The menu-bar host against a real bar movie served over HTTP: the creation
// rule, set-up, commands, balance answers, start and its close predicate,
// the auto-hide on virtual time, and the teardown.

#include "amf/DecimalAmount.h"
#include "config/CasinoAppConfig.h"
#include "lobby/menubar/MenuBarHost.h"
#include "menu/events/BarEvent.h"
#include "platform/movies/MovieEngine.h"
#include "support/QmlModules.h"
#include "support/TestHttpServer.h"
#include "support/VirtualScheduler.h"

#include <QFile>
#include <QJSValue>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

namespace {

// The path is a build-time definition. An unreadable file gives an empty array, which
// initTestCase() turns into a failure before any test depends on it.
QByteArray barBytes()
{
    QFile file(QStringLiteral(QL_BAR_BUNDLE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A host with everything it points to. The host is the last member and so is destroyed first,
// while the engine, profile, group and server it was given are still alive.
struct Fixture
{
    Fixture()
    {
        server.route(QStringLiteral("/flex-frontend/menu-bar.swf"),
                     TestHttpServer::Reply::ok(barBytes(), "application/octet-stream"));
        server.route(QStringLiteral("/flex-frontend/missing.swf"), TestHttpServer::Reply::withStatus(404));
        // The engine may load movies from this folder of the test server; both routes lie inside
        // it, so the missing bar fails on its 404 and not on its address.
        engine.setNetworkRoots({server.url(QStringLiteral("/flex-frontend/"))});
        host.setProfile(&profile);
        host.setGroup(&group);
        group.setWidth(1024);
    }

    // Returns true once the bar has loaded. The fixture leaves barState unset, and creation goes
    // ahead without a jackpot, just as with "on".
    bool load()
    {
        QSignalSpy loaded(&host, &MenuBarHost::loaded);
        if (host.tryCreate(true, false, false, server.url(QStringLiteral("/flex-frontend/menu-bar.swf")))
            != MenuBarHost::Decision::Creating)
            return false;
        // wait() sees only signals that arrive after it starts, so the count covers one that was
        // emitted during tryCreate().
        return loaded.wait(10000) || loaded.count() == 1;
    }

    // Needs a loaded bar, because menuBarObj() is null before loading and after teardown.
    QVariant bar(const char *name) const { return host.menuBarObj()->property(name); }
    bool button(const char *name) const
    {
        return qvariant_cast<QObject *>(bar(name))->property("visible").toBool();
    }
    // Functions declared in QML take and return QVariant, so the argument types must be exactly
    // that. An invalid argument selects the call without parameters, and a call that fails returns
    // an invalid value, which reads as false.
    QVariant call(const char *function, const QVariant &arg = QVariant())
    {
        QVariant result;
        if (arg.isValid())
            QMetaObject::invokeMethod(host.menuBarObj(), function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, arg));
        else
            QMetaObject::invokeMethod(host.menuBarObj(), function, Q_RETURN_ARG(QVariant, result));
        return result;
    }

    TestHttpServer server;
    MovieEngine engine;
    CasinoAppConfig profile;
    QQuickItem group;
    MenuBarHost host{&engine};
};

} // namespace

class TstMenuBarHost : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        registerQmlModules<QmlModule::PlatformCore, QmlModule::Platform, QmlModule::Transport, QmlModule::Controls,
                           QmlModule::Lobby>();
        QVERIFY(!barBytes().isEmpty());
    }

    // The rows also fix which condition wins. Development mode keeps waiting even with a settled
    // profile, "on" and a pending jackpot; "off" refuses even when a jackpot is pending.
    void creationRule_data()
    {
        QTest::addColumn<QString>("barState");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<bool>("development");
        QTest::addColumn<bool>("jackpotPending");
        QTest::addColumn<int>("decision");
        const int waiting = int(MenuBarHost::Decision::Waiting);
        const int creating = int(MenuBarHost::Decision::Creating);
        const int notWanted = int(MenuBarHost::Decision::NotWanted);
        QTest::newRow("on") << "on" << true << false << false << creating;
        QTest::newRow("profile not settled") << "on" << false << false << false << waiting;
        QTest::newRow("development never") << "on" << true << true << true << waiting;
        QTest::newRow("off") << "off" << true << false << true << notWanted;
        QTest::newRow("if jackpot, none yet") << "on-if-jackpot" << true << false << false << notWanted;
        QTest::newRow("if jackpot, one pending") << "on-if-jackpot" << true << false << true << creating;
    }

    void creationRule()
    {
        QFETCH(QString, barState);
        QFETCH(bool, settled);
        QFETCH(bool, development);
        QFETCH(bool, jackpotPending);
        QFETCH(int, decision);
        Fixture f;
        f.profile.setAsStr(QStringLiteral("barState"), barState);
        const auto got = f.host.tryCreate(settled, development, jackpotPending,
                                          f.server.url(QStringLiteral("/flex-frontend/menu-bar.swf")));
        QCOMPARE(int(got), decision);
        // Only a decision to create uses up the attempt, so after Waiting or NotWanted the host
        // can be asked again.
        QCOMPARE(f.host.triedToCreate(), decision == int(MenuBarHost::Decision::Creating));
    }

    // The second call would qualify by every condition, yet the server still counts a single
    // request.
    void createdAtMostOnce()
    {
        Fixture f;
        QVERIFY(f.load());
        f.host.tryCreate(true, false, true, f.server.url(QStringLiteral("/flex-frontend/menu-bar.swf")));
        QCOMPARE(f.server.hits(QStringLiteral("/flex-frontend/menu-bar.swf")), 1);
    }

    void loadedBeforeSetUp()
    {
        Fixture f;
        // Starts as true so that the test fails if the loaded signal never reaches the listener.
        bool nativeWhenLoaded = true;
        QObject::connect(&f.host, &MenuBarHost::loaded, [&] { nativeWhenLoaded = f.bar("isNativeGame").toBool(); });
        QVERIFY(f.load());
        QVERIFY(!nativeWhenLoaded); // the host heard "loaded" before the set-up
        QCOMPARE(f.host.barItem()->parentItem(), &f.group);
        // Changed after loading but before setUp(), which is when the profile's button settings
        // take effect. The game menu button has no such setting here and stays visible.
        f.profile.setAsBool(QStringLiteral("barAccountButtonVisible"), false);
        f.host.setUp();
        QVERIFY(f.bar("isNativeGame").toBool());
        QCOMPARE(qvariant_cast<QObject *>(f.bar("params")), &f.profile);
        QVERIFY(!f.button("accountMenuButton"));
        QVERIFY(f.button("gameMenuButton"));
        QVERIFY(f.host.isSetUp());
    }

    // Seven types are passed on as command() in the order raised. Close takes its own signal and
    // must not show up among the commands.
    void commands()
    {
        Fixture f;
        QVERIFY(f.load());
        f.host.setUp();
        QStringList commands;
        int closes = 0;
        QObject::connect(&f.host, &MenuBarHost::command, [&](const QString &type) { commands << type; });
        QObject::connect(&f.host, &MenuBarHost::closeRequested, [&] {
            ++closes;
            // The host's close runs before the bar's own listener.
            QCOMPARE(f.bar("heard").toList().size(), 0);
        });
        for (const char *type : {"fullscreen", "stretch", "mute", "keyboard", "barShowHide", "balance", "creditsDisplayMode"})
            f.call("raise", QString::fromLatin1(type));
        f.call("raise", QStringLiteral("close"));
        QCOMPARE(commands, (QStringList{QStringLiteral("fullscreen"), QStringLiteral("stretch"), QStringLiteral("mute"),
                                        QStringLiteral("keyboard"), QStringLiteral("barShowHide"),
                                        QStringLiteral("balance"), QStringLiteral("creditsDisplayMode")}));
        QCOMPARE(closes, 1);
        f.host.teardown();
        // Teardown does not count as a request to close, so the number stays at 1.
        QCOMPARE(closes, 1);
    }

    // The four flags after the map control, in order, the credits, full screen, mute and stretch
    // buttons. False, true, false, true therefore leaves full screen and stretch visible.
    void stateSetUp()
    {
        Fixture f;
        f.host.setUpState({{QStringLiteral("isSoundOn"), true}}, true, true, true, true); // no bar yet: nothing
        QVERIFY(f.load());
        f.host.setUpState({{QStringLiteral("isSoundOn"), true},
                           {QStringLiteral("isKeyboard"), true},
                           {QStringLiteral("isMenu"), false},
                           {QStringLiteral("isMoney"), true}},
                          false, true, false, true);
        QVERIFY(f.bar("isSoundOn").toBool());
        QVERIFY(f.bar("isKeyboard").toBool());
        QVERIFY(f.bar("isMoney").toBool());
        QVERIFY(!f.button("creditsDisplayModeButton"));
        QVERIFY(f.button("fullScreenButton"));
        QVERIFY(!f.button("muteButton"));
        QVERIFY(f.button("stretchButton"));
    }

    // An answer given before the bar exists is dropped, not queued: three entries follow from four
    // calls. A null amount is sent as 0 with its currency, while a failed answer loses both, so 3
    // EUR arrives as 0 with no currency.
    void balanceAnswers()
    {
        Fixture f;
        f.host.answerBalance(true, DecimalAmount::fromInt(1), QStringLiteral("EUR")); // no bar: skipped
        QVERIFY(f.load());
        f.host.answerBalance(true, *DecimalAmount::parse(u"10.25"), QStringLiteral("EUR"));
        f.host.answerBalance(true, DecimalAmount::null(), QStringLiteral("EUR"));
        f.host.answerBalance(false, *DecimalAmount::parse(u"3"), QStringLiteral("EUR"));
        QCOMPARE(
            f.bar("balances").toStringList(),
            (QStringList{QStringLiteral("10.25|EUR|true"), QStringLiteral("0|EUR|true"), QStringLiteral("0||false")}));
    }

    // The second start() is ignored along with its predicate, which would have allowed the close.
    // The first one is evaluated on each question, so flipping the flag changes the answer without
    // another start.
    void startsOnceWithTheClosePredicate()
    {
        Fixture f;
        QVERIFY(f.load());
        bool allowed = false;
        f.host.start([&] { return allowed; });
        f.host.start([] { return true; });
        QCOMPARE(f.bar("starts").toInt(), 1);
        QCOMPARE(f.call("askClose").toBool(), false);
        allowed = true;
        QCOMPARE(f.call("askClose").toBool(), true);
    }

    void autoHide()
    {
        // Comes before the fixture so that the host's hide timer runs on virtual time. Loading the
        // bar still uses the real network.
        ScopedVirtualScheduler clock;
        Fixture f;
        QVERIFY(f.load());
        QSignalSpy shown(&f.host, &MenuBarHost::shownChanged);
        f.host.hideWithDelay(true, true); // the menu setting keeps the bar
        // The first flag is the menu setting, the second tells whether a game runs; a hide is
        // scheduled only for false and true.
        f.host.hideWithDelay(false, false); // no game runs
        QVERIFY(!f.host.isHidePending());
        f.host.hideWithDelay(false, true); // the pointer left the bar
        // The delay is 2000 ms, so at 1999 the bar is still there. After cancelHide() even 10000
        // ms more change nothing, and a new request counts its full delay from the start.
        clock->advance(1999);
        QVERIFY(f.host.isShown());
        f.host.cancelHide(); // and came back in time
        clock->advance(10000);
        QVERIFY(f.host.isShown());
        f.host.hideWithDelay(false, true);
        clock->advance(2000);
        QVERIFY(!f.host.isShown());
        QVERIFY(!f.group.isVisible());
        // One change in all: neither the refused requests nor the cancelled one emitted the
        // signal.
        QCOMPARE(shown.count(), 1);
        f.host.setShown(true); // the root button
        QVERIFY(f.group.isVisible());
    }

    // A failed load leaves the host without a bar object, and the later calls must cope with that
    // instead of dereferencing it.
    void barThatFailsToLoad()
    {
        Fixture f;
        QSignalSpy failed(&f.host, &MenuBarHost::loadFailed);
        QSignalSpy loaded(&f.host, &MenuBarHost::loaded);
        f.host.tryCreate(true, false, false, f.server.url(QStringLiteral("/flex-frontend/missing.swf")));
        QVERIFY(failed.wait(10000));
        QCOMPARE(loaded.count(), 0);
        QVERIFY(!f.host.menuBarObj());
        f.host.setUp();
        f.host.start([] { return true; });
        f.host.answerBalance(true, DecimalAmount::fromInt(1), QStringLiteral("EUR")); // all skipped without a bar
    }

    void barFromALocalFileIsRefused_data()
    {
        QTest::addColumn<bool>("localFile"); // else a URL of an unknown scheme
        QTest::newRow("a file the sandbox admits") << true;
        QTest::newRow("app storage") << false;
    }

    // The refusal depends on the address scheme alone. Even a readable bar in a folder the engine
    // admits is turned down.
    void barFromALocalFileIsRefused()
    {
        QFETCH(bool, localFile);
        Fixture f;
        // The same bar on disk, in a folder modules may read (the cache).
        QTemporaryDir cache;
        QFile copy(cache.filePath(QStringLiteral("menu-bar.swf")));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(barBytes());
        // Closing writes out the buffered bytes, so the file on disk is complete before its
        // address is used.
        copy.close();
        f.engine.setLocalRoots({cache.path()});
        QSignalSpy failed(&f.host, &MenuBarHost::loadFailed);
        QSignalSpy loaded(&f.host, &MenuBarHost::loaded);
        const QUrl url = localFile ? QUrl::fromLocalFile(copy.fileName())
                                   : QUrl(QStringLiteral("app-storage:/cache/menu-bar.swf"));
        // Must be registered before tryCreate(), since Qt Test matches only messages logged
        // afterwards and fails the test if the expected one does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Menu bar not loaded.*http\\(s\\) only")));
        // The decision is still Creating; the refusal comes later through loadFailed, which lets
        // wait() below catch it.
        QCOMPARE(f.host.tryCreate(true, false, false, url), MenuBarHost::Decision::Creating);
        QVERIFY(failed.wait(10000));
        QVERIFY2(failed.first().first().toString().contains(QLatin1String("http(s) only")),
                 qPrintable(failed.first().first().toString()));
        QCOMPARE(loaded.count(), 0);
        QVERIFY(!f.host.menuBarObj());
    }

    void teardownDropsTheBar()
    {
        Fixture f;
        QVERIFY(f.load());
        f.host.setUp();
        QPointer<QObject> bar = f.host.menuBarObj();
        f.host.teardown();
        QVERIFY(!f.host.menuBarObj());
        // The host forgets the bar at once, but the object itself may be deleted later from the
        // event loop. QPointer turns null on deletion, and QTRY_VERIFY keeps processing events
        // until it does.
        QTRY_VERIFY(!bar);
    }
};

QTEST_MAIN(TstMenuBarHost)
#include "tst_menubarhost.moc"
