// The launcher with the parts around a running game, against a real game
// server and a real file server: the menu bar (a recording test bar), the
// jackpot win clip holding a round back, the session countdown and the
// play-statistics window on virtual time.

#include "LauncherFixture.h"

#include "support/TestGameServer.h"
#include "support/TestHttpServer.h"
#include "support/VirtualScheduler.h"

#include "lobby/GameConfig.h"
#include "lobby/jackpot/JackpotFeed.h"
#include "lobby/jackpot/WinClip.h"
#include "lobby/menubar/MenuBarHost.h"
#include "lobby/session/PlayStatistics.h"
#include "amf/ArrayCollection.h"
#include "lobby/panels/ControlPanel.h"
#include "controls/ImageButton.h"
#include "utils/LauncherParams.h"

#include <QtTest>

namespace {

// Shared by both sides of the exchange: encryptFor() seals the served game files with this phrase,
// and BarSession::phrase puts it in force for the decryptor. Changing one side alone would leave
// the game unreadable.
const QString Phrase = QStringLiteral("BarRoadTst");
using Params = QList<QPair<QString, QString>>;

// Turns a literal into the decimal type the server records carry. The text must be a valid decimal
// number, since the parse result is dereferenced directly; "12.50" keeps its cents as a decimal
// rather than a binary fraction.
QVariant money(const char *text)
{
    return QVariant::fromValue(*DecimalAmount::parse(QString::fromLatin1(text)));
}

// One session: the site (profile, bar, clip, game), the game server and a
// launcher in a window. Time is virtual from the launcher's birth.
struct BarSession
{
    // The launcher is made once the virtual clock is in place.
    BarSession(const Params &profile, const std::function<std::unique_ptr<Launcher>()> &make)
    {
        // The routes stand before the launcher exists, and a test may replace one between
        // construction and start(), for instance with a 404, to play a missing profile, bar or
        // clip.
        http.route(QStringLiteral("/conf.xml"), TestHttpServer::Reply::ok(profileXml(profile), "text/xml"));
        http.route(QStringLiteral("/menu-bar.swf"),
                   TestHttpServer::Reply::ok(movieBundle(QStringLiteral("menu-bar.swf")), "application/octet-stream"));
        http.route(
            QStringLiteral("/assets/jackpot-win.swf"),
            TestHttpServer::Reply::ok(movieBundle(QStringLiteral("jackpot-win.swf")), "application/octet-stream"));
        // The game's path goes with the launch parameter content, "slots_rec" below. The file is
        // sealed for the name "rec", while the movie it names as main is served from the
        // flex-frontend folder and sealed for that folder's name, so name and path have to change
        // together.
        http.route(QStringLiteral("/games/slots/rec/game.xml"),
                   TestHttpServer::Reply::ok(
                       encryptFor(Phrase, QStringLiteral("rec"), "<game main='main.swf'><modules/></game>"),
                       "application/octet-stream"));
        http.route(QStringLiteral("/flex-frontend/main.swf"),
                   TestHttpServer::Reply::ok(
                       encryptFor(Phrase, QStringLiteral("flex-frontend"), movieBundle(QStringLiteral("recorder.swf"))),
                       "application/octet-stream"));
        // An empty reply is still a reply: the call is answered, so the game's start does not hang
        // on it.
        game.onCall(QStringLiteral("CLIENT_INFO"),
                    [this](const TestGameServer::Call &call) { game.reply(call, QVariant()); });
        // The default balance, which barCommands() expects back as "12.50|EUR|true". A test that
        // needs another amount registers its own GET_BALANCE handler before start(), and that one
        // answers instead.
        game.onCall(QStringLiteral("GET_BALANCE"), [this](const TestGameServer::Call &call) {
            game.reply(call, QVariant::fromValue(game.record(QStringLiteral("sylvara.client.Balance"),
                                                             {{QStringLiteral("balance"), money("12.50")},
                                                              {QStringLiteral("currency"), QStringLiteral("EUR")}})));
        });
        // Called in the constructor's body, when all members are already built, so the launcher is
        // born with the virtual clock and the phrase in force. The log is attached straight
        // afterwards, before start(), so that its counts cover the whole run.
        launcher = make();
        log.watch(*launcher);
        // Kept in the session because start() hands over a bare pointer. Tests may still add
        // values such as "development" until start() is called.
        launch = std::make_unique<LauncherParams>(
            QVariantMap{{QStringLiteral("serverUrl"), http.baseUrl().toString()},
                        {QStringLiteral("endpointUri"), game.url(QStringLiteral("/game")).toString()},
                        {QStringLiteral("sessionId"), QStringLiteral("s1")},
                        {QStringLiteral("sign"), QStringLiteral("x")},
                        {QStringLiteral("currency"), QStringLiteral("EUR")},
                        {QStringLiteral("content"), QStringLiteral("slots_rec")}});
    }

    // Separate from the constructor so that a test can first swap routes, set launch parameters,
    // register call handlers and add listeners.
    void start() { launcher->start(launch.get()); }

    // Pumps the loop with the clock running along, until done() or a limit.
    bool waitFor(const std::function<bool()> &done, int rounds = 1500)
    {
        // Real sockets and virtual timers have to move together: each round handles pending
        // events, gives the network 2 ms of real time, then moves the virtual clock by 16 ms. The
        // default 1500 rounds allow 24 s of virtual time and 200 rounds allow 3.2 s, which matters
        // to tests with session timers. If done() already holds, the clock does not move at all.
        for (int i = 0; i < rounds && !done(); ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QTest::qWait(2);
            clock->advance(16);
        }
        // Asked once more because the last advance may have fired the timer that was being waited
        // for.
        return done();
    }

    // The recorder game on stage, initialised and with its bar started.
    QObject *waitForGame()
    {
        // The recorder is looked up afresh each round until it appears, since the container and
        // the game inside it come late. A settings object on the recorder marks it as initialised.
        // An unload ends the wait too, so a failed load does not use up all the rounds; without a
        // recorder the result is null, which the callers check.
        waitFor([this] {
            if (!gameRoot && launcher->gameContainer())
                gameRoot = launcher->gameContainer()->findChild<QObject *>(QStringLiteral("recorderGame"),
                                                                           Qt::FindChildrenRecursively);
            return (gameRoot && gameRoot->property("settings").value<QObject *>()) || log.count(GameUnloadedEvent::UNLOADED);
        });
        return gameRoot;
    }
    QObject *bar() const { return launcher->menuBarObj(); }
    // Needs a bar that is already loaded, and the name of one of its properties that holds a
    // button object; neither is checked here.
    bool barButton(const char *name) const
    {
        return qvariant_cast<QObject *>(bar()->property(name))->property("visible").toBool();
    }
    // Calls a function of the test bar by name. An invalid arg means "no argument": the two forms
    // are separate calls because the number of arguments must match the function's signature.
    QVariant callBar(const char *function, const QVariant &arg = QVariant()) const
    {
        // If the call fails this stays invalid and reads as false. Tests of askClose therefore
        // look for true as well as false in the same run.
        QVariant result;
        if (arg.isValid())
            QMetaObject::invokeMethod(bar(), function, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, arg));
        else
            QMetaObject::invokeMethod(bar(), function, Q_RETURN_ARG(QVariant, result));
        return result;
    }
    // Empty until waitForGame() has found the recorder, and empty again once the game object is
    // gone, since gameRoot then turns null.
    QStringList outcomes() const { return gameRoot ? gameRoot->property("outcomes").toStringList() : QStringList(); }
    void spin() { QMetaObject::invokeMethod(gameRoot, "spin"); }

    // A start-game reply; with a jackpot when action is "HIT" or "UPDATE".
    QVariant startGameReply(const char *action, const char *jackpotName = "Grand")
    {
        // The item carries no betting parameters, so this reply suits tests that count rounds or
        // hold them back. Tests that check the sums of money use round() with gameResponse().
        QObject *item = game.record(QStringLiteral("logic.api.gamelogic.Game_History_Item"),
                                    {{QStringLiteral("winLimit"), money("100")}});
        QVariantMap fields{{QStringLiteral("balance"),
                            QVariant::fromValue(game.record(QStringLiteral("sylvara.client.Balance"),
                                                            {{QStringLiteral("balance"), money("94.99")},
                                                             {QStringLiteral("currency"), QStringLiteral("EUR")}}))},
                           {QStringLiteral("data"), QVariant::fromValue(item)}};
        // The test is for null, not for the text: any non-null action adds a jackpot, and a plain
        // round is asked for with nullptr.
        if (action) {
            // The action travels as a constant of the JackpotAction class rather than as a plain
            // string, in the same form as the actions in jackpot() below.
            QObject *jackpot = game.record(
                QStringLiteral("sylvara.client.Jackpot"),
                {{QStringLiteral("action"),
                  QVariant::fromValue(TestGameServer::constant(QStringLiteral("sylvara.client.JackpotAction"),
                                                               QString::fromLatin1(action)))},
                 {QStringLiteral("amount"), money("5000.00")},
                 {QStringLiteral("currency"), QStringLiteral("EUR")},
                 {QStringLiteral("id"), 3.0},
                 {QStringLiteral("name"), QString::fromUtf8(jackpotName)}});
            fields.insert(QStringLiteral("jackpot"), QVariant::fromValue(jackpot));
        }
        return QVariant::fromValue(game.record(QStringLiteral("sylvara.client.GameResponse"), fields));
    }

    // A round as the server keeps it: slot betting parameters and, when
    // featureWin is given, one feature state with that win in credits.
    QObject *round(int lines, int betPerLine, const char *denom, double featureWin = -1)
    {
        // The stake of the round is lines times betPerLine times denom: 10 lines of 25 credits at
        // "10" make 2500.00. The denom is text so that it goes through money() without rounding.
        QObject *bet = game.record(QStringLiteral("logic.api.gamelogic.slot.Slot_Betting_Parameters"),
                                   {{QStringLiteral("bet_per_line"), betPerLine},
                                    {QStringLiteral("num_of_lines"), lines},
                                    {QStringLiteral("denom"), money(denom)}});
        QVariantMap fields{{QStringLiteral("betting_param"), QVariant::fromValue(bet)},
                           {QStringLiteral("winLimit"), money("100000000")}};
        // The default of -1 stands for "no feature". Zero is a real value here and gives a
        // finished feature that won nothing.
        if (featureWin >= 0) {
            QObject *state = game.record(
                QStringLiteral("logic.api.gamelogic.Feature_State"),
                {{QStringLiteral("current_win"), featureWin},
                 {QStringLiteral("feature_id"),
                  QVariant::fromValue(TestGameServer::constant(QStringLiteral("logic.api.gamelogic.FeatureID"),
                                                               QStringLiteral("FREE_GAME")))},
                 {QStringLiteral("id"), 1},
                 {QStringLiteral("status"),
                  QVariant::fromValue(TestGameServer::constant(QStringLiteral("logic.api.gamelogic.Feature_Status"),
                                                               QStringLiteral("FINISHED")))}});
            // The collection is given scope as its parent, so it lives as long as the session and
            // needs no delete of its own.
            fields.insert(QStringLiteral("features"),
                          QVariant::fromValue(new ArrayCollection({QVariant::fromValue(state)}, &scope)));
        }
        return game.record(QStringLiteral("logic.api.gamelogic.Game_History_Item"), fields);
    }
    // Wraps an item from round() the way START_GAME and END_GAME answer. The END_FEATURE handler
    // sends the bare item instead, without balance or jackpot.
    QVariant gameResponse(QObject *item, QObject *jackpot = nullptr)
    {
        QVariantMap fields{{QStringLiteral("balance"),
                            QVariant::fromValue(game.record(QStringLiteral("sylvara.client.Balance"),
                                                            {{QStringLiteral("balance"), money("94.99")},
                                                             {QStringLiteral("currency"), QStringLiteral("EUR")}}))},
                           {QStringLiteral("data"), QVariant::fromValue(item)}};
        if (jackpot)
            fields.insert(QStringLiteral("jackpot"), QVariant::fromValue(jackpot));
        return QVariant::fromValue(game.record(QStringLiteral("sylvara.client.GameResponse"), fields));
    }
    // Serves both ways a jackpot reaches the launcher: pushed by itself as an update, or placed in
    // a game response as a hit. The amount must parse as a decimal.
    QObject *jackpot(const char *action, const QString &amount, const char *name = "Grand")
    {
        return game.record(QStringLiteral("sylvara.client.Jackpot"),
                           {{QStringLiteral("action"),
                             QVariant::fromValue(TestGameServer::constant(
                                 QStringLiteral("sylvara.client.JackpotAction"), QString::fromLatin1(action)))},
                            {QStringLiteral("amount"), QVariant::fromValue(*DecimalAmount::parse(amount))},
                            {QStringLiteral("currency"), QStringLiteral("EUR")},
                            {QStringLiteral("id"), 3.0},
                            {QStringLiteral("name"), QString::fromUtf8(name)}});
    }

    // The order of these members matters. They are built from top to bottom and destroyed from
    // bottom to top, so the clock, the phrase and both servers are there before the launcher and
    // outlive it. scope comes first and goes last, because records handed to the servers may still
    // refer to what it owns.
    QObject scope;
    ScopedVirtualScheduler clock;
    Decryptor::ScopedPhrase phrase{Phrase};
    TestHttpServer http;
    TestGameServer game;
    std::unique_ptr<Launcher> launcher;
    std::unique_ptr<LauncherParams> launch;
    EventLog log;
    // A guarded pointer: the launcher may destroy the game during a test, and this then reads as
    // null instead of dangling.
    QPointer<QObject> gameRoot;
};

// Every text a player sees in the item tree: texts, titles and labels of
// the items shown.
QStringList shownTexts(const QQuickItem *item)
{
    // Walks the tree depth first, with an item's own texts ahead of those of its children. It asks
    // for the items' visibility and not the window's, so it also works while the window is hidden.
    QStringList texts;
    // An opacity of 0 does not make isVisible() false in Qt Quick, hence the second test. Both
    // states carry over to the children, so the whole branch can be dropped here.
    if (!item || !item->isVisible() || item->opacity() <= 0)
        return texts;
    // Properties are read by name, so any kind of item will do. An item without such a property
    // gives an invalid value, and one with a label that is an object gives another type; the type
    // test skips both.
    for (const char *name : {"text", "title", "label"}) {
        const QVariant value = item->property(name);
        if (value.typeId() == QMetaType::QString && !value.toString().isEmpty())
            texts << value.toString();
    }
    // Visual children, not QObject children, since it is the visual tree that decides what is
    // drawn.
    for (const QQuickItem *child : item->childItems())
        texts << shownTexts(child);
    return texts;
}

// A resource key shown in place of its text: one word joined by "_"
// ("NO_CONFIG_TITLE", "_TITLE"), a bare exception name, or a placeholder
// left unfilled.
bool looksLikeKey(const QString &text)
{
    // The anchors belong to the first two alternatives, which must match the whole text:
    // "NO_CONFIG_TITLE" is caught, "Games played: 1" is not. The placeholder alternative has no
    // anchors, so "Bet {0} EUR" is caught wherever the placeholder stands. The expression is
    // static so that it is compiled once for all the texts.
    static const QRegularExpression key(QStringLiteral("^[A-Za-z0-9]*_[A-Za-z0-9_]*$|^[A-Za-z]+Exception$|\\{\\d\\}"));
    return key.match(text.trimmed()).hasMatch();
}

// The folder for the screenshots, made if it does not exist. The pictures are for people to look
// at: no test compares them, and the result of save() is not checked.
QString artifacts()
{
    const QString dir = qEnvironmentVariable("QL_TEST_ARTIFACTS", QDir::tempPath());
    QDir().mkpath(dir);
    return dir;
}

} // namespace

// QObject has to stay the first base class, as moc requires. The test bed supplies the window, the
// platform facts, makeLauncher() and viewPart(). Every test builds its own BarSession, so no
// server, clock or launcher is carried over from one test to the next.
class TstLauncherBar : public QObject, private LauncherTestBed
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void barCreationRule_data();
    void barCreationRule();
    void barSetUpFollowsTheGame();
    void gameFillsItsAreaOnEveryPlatform_data();
    void gameFillsItsAreaOnEveryPlatform();
    void barCommands_data();
    void barCommands();
    void hiddenBarShowsForAWhile();
    void tapsDriveTheHide_data();
    void tapsDriveTheHide();
    void pinnedBarNeverHides();
    void jackpotHitHoldsTheRound_data();
    void jackpotHitHoldsTheRound();
    void sessionCountdownClosesTheGame();
    void windowsShowWordsNotKeys_data();
    void windowsShowWordsNotKeys();
    void featureWinReachesTheStatistics();
    void moneyLooksTheSameEverywhere_data();
    void moneyLooksTheSameEverywhere();
    void statisticsWindowAtEachInterval();

private:
    // The session belongs to the test function, so it is destroyed when the function ends, also
    // when a failed check returns early, and before cleanup() runs.
    std::unique_ptr<BarSession> session(const Params &profile)
    {
        // Passed as a callback, not as a finished launcher, so that BarSession can choose the
        // moment: after its clock is in place.
        return std::make_unique<BarSession>(profile, [this] { return makeLauncher(); });
    }
};

void TstLauncherBar::initTestCase()
{
    setUpProcess();
}

void TstLauncherBar::init()
{
    setUpTest();
}

// Qt Test runs init() and cleanup() around every data row, not once per test function, so each row
// starts from a fresh test bed.
void TstLauncherBar::cleanup()
{
    tearDownTest();
}

void TstLauncherBar::barCreationRule_data()
{
    QTest::addColumn<QString>("barState");
    QTest::addColumn<bool>("development");
    QTest::addColumn<bool>("barServed");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<int>("requestsAtStart");
    QTest::addColumn<int>("requestsAfterUpdate");
    QTest::addColumn<bool>("updateKept");

    // Read a row as a story: with "on" the bar is asked for once at the start, the launcher
    // becomes ready when it is set up, and a later update neither asks for it again nor stays
    // pending.
    QTest::newRow("on") << "on" << false << true << true << 1 << 1 << false;
    QTest::newRow("off") << "off" << false << true << true << 0 << 0 << false;
    // No bar at the start, so the launcher is ready without one. The first update then makes the
    // one request, and the update is still pending after the bar has been set up.
    QTest::newRow("on-if-jackpot") << "on-if-jackpot" << false << true << true << 0 << 1 << true;
    QTest::newRow("development") << "on" << true << true << false << 0 << 0 << false;
    // A bar that was asked for at the start and fails keeps the launcher from becoming ready,
    // although the game itself loads and runs.
    QTest::newRow("bar not served") << "on" << false << false << false << 1 << 1 << false;
    // Here readiness came before the bar was asked for, so the failed request does not take it
    // back. The update is dropped with the bar it was meant for.
    QTest::newRow("on-if-jackpot, bar not served") << "on-if-jackpot" << false << false << true << 0 << 1 << false;
}

// Whether a bar is asked for, whether the launcher becomes ready, and
// whether a jackpot update is kept for a bar that is still to come.
void TstLauncherBar::barCreationRule()
{
    QFETCH(QString, barState);
    QFETCH(bool, development);
    QFETCH(bool, barServed);
    QFETCH(bool, ready);
    QFETCH(int, requestsAtStart);
    QFETCH(int, requestsAfterUpdate);
    QFETCH(bool, updateKept);

    auto s = session({{QStringLiteral("barState"), barState}});
    // This has to come before start(), as the bar may be requested soon after it.
    if (!barServed)
        s->http.route(QStringLiteral("/menu-bar.swf"), TestHttpServer::Reply::withStatus(404));
    if (development)
        s->launch->setValue(QStringLiteral("development"), true);
    s->start();
    QSignalSpy failed(s->launcher->menuBar(), &MenuBarHost::loadFailed);
    QVERIFY2(s->waitForGame(), "the game did not load");
    // Waits until the bar request has come to its end, which is a set-up bar if it is served and
    // one loadFailed if it is not. Where no request is expected there is no end to wait for, and
    // the hit count checked next has to be 0. A second call returns at once when the bar was
    // settled the first time.
    auto settled = [&](int requests) {
        if (requests == 0)
            return true;
        return s->waitFor([&] {
            return barServed ? s->launcher->menuBar()->isSetUp() : failed.count() == 1;
        });
    };
    QVERIFY(settled(requestsAtStart));
    QCOMPARE(s->http.hits(QStringLiteral("/menu-bar.swf")), requestsAtStart);

    // An update, then a balance the game shows: once the game has the
    // balance, the launcher has dealt with the update.
    s->game.push(QVariant::fromValue(s->game.record(
        QStringLiteral("sylvara.client.Jackpot"),
        {{QStringLiteral("action"), QVariant::fromValue(TestGameServer::constant(
                                        QStringLiteral("sylvara.client.JackpotAction"), QStringLiteral("UPDATE")))},
         {QStringLiteral("amount"), money("1234.567")},
         {QStringLiteral("id"), 7.0},
         {QStringLiteral("name"), QStringLiteral("Mini")}})));
    s->game.push(QVariant::fromValue(s->game.record(
        QStringLiteral("sylvara.client.Balance"),
        {{QStringLiteral("balance"), money("3.00")}, {QStringLiteral("currency"), QStringLiteral("EUR")}})));
    QVERIFY(s->waitFor([&] { return !s->gameRoot->property("balances").toStringList().isEmpty(); }));
    // For "on-if-jackpot" the request goes out only now, because of the update, so the bar has to
    // be waited for again before the hits are counted.
    QVERIFY(settled(requestsAfterUpdate));
    QCOMPARE(s->http.hits(QStringLiteral("/menu-bar.swf")), requestsAfterUpdate);
    QCOMPARE(s->launcher->jackpots()->hasPending(), updateKept);
    QCOMPARE(s->log.count(Launcher::LAUNCHER_READY), ready ? 1 : 0);
    // Whatever became of the bar, the game stays: a bar that cannot be loaded does not close it.
    QCOMPARE(s->log.count(GameUnloadedEvent::UNLOADED), 0);
}

// The bar is set up with the profile, hears the game's control flags at
// initialisation, and is started once after the hand-over with a close
// predicate that asks the game.
void TstLauncherBar::barSetUpFollowsTheGame()
{
    auto s = session({{QStringLiteral("barState"), QStringLiteral("on")},
                      {QStringLiteral("barAccountButtonVisible"), QStringLiteral("false")}});
    // Collects the flag at the very moment of the event. Being a list, it also shows that the
    // event came exactly once.
    QList<bool> nativeWhenLoaded;
    s->launcher->events()->addEventListener(Launcher::MENU_BAR_LOADED, [&](Event &) {
        nativeWhenLoaded << s->bar()->property("isNativeGame").toBool();
    });
    s->start();
    QObject *game = s->waitForGame();
    QVERIFY2(game, "the game did not load");
    QVERIFY(s->waitFor([&] { return s->bar() && s->bar()->property("starts").toInt() == 1; }));
    // The host hears of the bar before its set-up.
    QCOMPARE(nativeWhenLoaded, QList<bool>{false});
    QCOMPARE(s->bar()->property("isNativeGame").toBool(), true);
    // This compares pointers: the bar holds the launcher's own configuration object, not a copy.
    QCOMPARE(s->bar()->property("params").value<QObject *>(), s->launcher->config());
    // Hidden by the profile's "false", while the game menu button, which the profile does not
    // mention, stays visible.
    QCOMPARE(s->barButton("accountMenuButton"), false);
    QCOMPARE(s->barButton("gameMenuButton"), true);
    // The recorder game declares full screen off and volume as null.
    QCOMPARE(s->barButton("fullScreenButton"), false);
    QCOMPARE(s->barButton("muteButton"), false);
    QCOMPARE(s->barButton("stretchButton"), true);
    QCOMPARE(s->barButton("creditsDisplayModeButton"), false);
    QCOMPARE(s->bar()->property("isMenu").toBool(), s->launcher->gameConfig()->isMenu());

    // The game decides whether the bar may close it.
    QCOMPARE(s->callBar("askClose").toBool(), true);
    game->setProperty("closable", false);
    QCOMPARE(s->callBar("askClose").toBool(), false);
    // The game sits under the bar, not behind it.
    QCOMPARE(viewPart(s->launcher, "gameContainerGroup")->y(), viewPart(s->launcher, "menuBarGroup")->height());
    // Without this the comparison above would also hold for a bar of no height, 0 against 0.
    QVERIFY(viewPart(s->launcher, "menuBarGroup")->height() > 0);
    // The window has to be exposed before it can be grabbed. It is shown just for the picture and
    // hidden again.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->grabWindow().save(artifacts() + QStringLiteral("/launcher-bar.png"));
    m_window->hide();
}

// The game's container covers the area under the bar, on a desktop and on a
// phone alike, and follows it when the window changes size (a phone turned).
void TstLauncherBar::gameFillsItsAreaOnEveryPlatform_data()
{
    QTest::addColumn<QString>("version");
    // The first three letters name the platform, in the form of Flash version strings: LNX for a
    // Linux desktop, AND for an Android phone.
    QTest::newRow("desktop") << "LNX 6,4,2,0";
    QTest::newRow("phone") << "AND 6,4,2,0";
}

void TstLauncherBar::gameFillsItsAreaOnEveryPlatform()
{
    QFETCH(QString, version);
    // Set before the session is made, so that the launcher sees this platform from its birth.
    m_facts->versionText = version;
    auto s = session({{QStringLiteral("barState"), QStringLiteral("on")}});
    s->start();
    QVERIFY2(s->waitForGame(), "the game did not load");
    QQuickItem *area = viewPart(s->launcher, "gameContainerGroup");
    QQuickItem *container = s->launcher->gameContainer();
    QVERIFY(area && container);
    // The window is 600 high, so a height below that shows that the bar's share has been taken
    // off. Before the bar is laid out the area may still be empty or full, hence the wait on both
    // limits.
    QVERIFY(s->waitFor([&] { return area->height() > 0 && area->height() < 600; })); // under the bar
    QCOMPARE(container->size(), area->size());
    // The launcher item is resized by itself first, which tests the layout without a window
    // system. The real window follows below, for the picture.
    s->launcher->setSize(QSizeF(600, 800));
    QVERIFY(s->waitFor([&] { return area->width() == 600; }));
    // The wait above looks at the width alone; comparing the whole size makes sure the height has
    // followed too.
    QCOMPARE(container->size(), area->size());
    m_window->resize(600, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->grabWindow().save(artifacts() + QStringLiteral("/launcher-fills-")
                                + QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".png"));
    m_window->hide();
    // Back to the landscape size the window had, on which the 600 of the height check above rests.
    m_window->resize(800, 600);
}

void TstLauncherBar::barCommands_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("setting");   // the game setting it toggles ("" for none)
    QTest::addColumn<QString>("barMirror"); // the bar property that follows it

    QTest::newRow("mute") << "mute" << "isSound" << "isSoundOn";
    QTest::newRow("keyboard") << "keyboard" << "isKeypanel" << "isKeyboard";
    QTest::newRow("barShowHide") << "barShowHide" << "isMenu" << "isMenu";
    QTest::newRow("stretch") << "stretch" << "isStretch" << "";
    // The one setting whose mirror in the bar has another name: the credits display mode shows up
    // there as isMoney.
    QTest::newRow("creditsDisplayMode") << "creditsDisplayMode" << "creditsDisplayMode" << "isMoney";
    QTest::newRow("balance") << "balance" << "" << "";
    QTest::newRow("close") << "close" << "" << "";
}

void TstLauncherBar::barCommands()
{
    QFETCH(QString, command);
    QFETCH(QString, setting);
    QFETCH(QString, barMirror);

    auto s = session({{QStringLiteral("barState"), QStringLiteral("on")}});
    s->start();
    QVERIFY2(s->waitForGame(), "the game did not load");
    QVERIFY(s->waitFor([&] { return s->bar() && s->bar()->property("starts").toInt() == 1; }));
    GameConfig *settings = s->launcher->gameConfig();
    // The starting value is read, not assumed, so the test asks for a toggle whatever the default
    // may be.
    const bool before = setting.isEmpty() ? false : settings->property(setting.toLatin1()).toBool();

    // Raises the command from the bar's side, as if the player had pressed the button. The
    // settings are checked straight afterwards with no wait, so the toggle has to take effect
    // within this call.
    s->callBar("raise", command);

    if (!setting.isEmpty()) {
        QCOMPARE(settings->property(setting.toLatin1()).toBool(), !before);
        if (!barMirror.isEmpty())
            QCOMPARE(s->bar()->property(barMirror.toLatin1()).toBool(), !before);
    }
    if (command == QLatin1String("barShowHide")) {
        // The menu off: the bar hides, the game takes its place, the tab shows.
        QVERIFY(!viewPart(s->launcher, "menuBarGroup")->isVisible());
        QVERIFY(viewPart(s->launcher, "menuBarRootGroup")->isVisible());
        // The game moves up to the top edge when the bar is gone, instead of leaving a gap as high
        // as the bar.
        QCOMPARE(viewPart(s->launcher, "gameContainerGroup")->y(), 0.0);
    } else if (command == QLatin1String("balance")) {
        // Unlike the toggles this command needs an answer from the server, so the result has to be
        // waited for. The amount is the session's default reply.
        QVERIFY(s->waitFor([&] { return !s->bar()->property("balances").toStringList().isEmpty(); }));
        QCOMPARE(s->bar()->property("balances").toStringList(), QStringList{QStringLiteral("12.50|EUR|true")});
        // Exactly one call in all: loading the game asked for no balance, and the command asked
        // once.
        QCOMPARE(s->game.callsOf(QStringLiteral("GET_BALANCE")).size(), 1);
    } else if (command == QLatin1String("close")) {
        // The launcher's listener runs ahead of the bar's own, which cancels it.
        QCOMPARE(s->log.count(GameUnloadedEvent::UNLOADED), 1);
        QCOMPARE(s->launcher->menuBarObj(), nullptr);
        // Leaves early because the last check is for the commands that keep the game running.
        return;
    }
    QCOMPARE(s->log.count(GameUnloadedEvent::UNLOADED), 0);
}

// With the menu setting off the bar is hidden; its tab brings it back, and
// it hides again 2 s after the pointer leaves it, unless the pointer returns.
void TstLauncherBar::hiddenBarShowsForAWhile()
{
    auto s = session({{QStringLiteral("barState"), QStringLiteral("on")}});
    s->start();
    QVERIFY2(s->waitForGame(), "the game did not load");
    QVERIFY(s->waitFor([&] { return s->bar() && s->bar()->property("starts").toInt() == 1; }));
    QQuickItem *bar = viewPart(s->launcher, "menuBarGroup");
    QQuickItem *tab = viewPart(s->launcher, "menuBarRootGroup");
    // The change works at once: bar and tab swap places without the clock moving.
    s->launcher->gameConfig()->setIsMenu(false);
    QVERIFY(!bar->isVisible());
    QVERIFY(tab->isVisible());

    // Stands in for the player's click on the tab. The bar now shows although the menu setting is
    // still off.
    QMetaObject::invokeMethod(s->launcher->view(), "menuRootClicked");
    QVERIFY(bar->isVisible());
    QVERIFY(!tab->isVisible());
    // The pointer leaves and the 2 s begin. It returns after 1.5 s, which must cancel the hide and
    // not merely delay it, so the bar is still there 5 s later.
    QMetaObject::invokeMethod(s->launcher->view(), "barHoverChanged", Q_ARG(bool, false));
    s->clock->advance(1500);
    QMetaObject::invokeMethod(s->launcher->view(), "barHoverChanged", Q_ARG(bool, true));
    s->clock->advance(5000);
    QVERIFY(bar->isVisible());
    QMetaObject::invokeMethod(s->launcher->view(), "barHoverChanged", Q_ARG(bool, false));
    // After the second leave the full 2000 ms count again, with nothing taken off for the 1500 ms
    // spent before: still shown at 1999, gone at 2000. The clock is moved directly here because
    // waitFor() goes in steps of 16 ms and would miss the edge.
    s->clock->advance(1999);
    QVERIFY(bar->isVisible());
    s->clock->advance(1);
    QVERIFY(!bar->isVisible());
    QVERIFY(tab->isVisible());
    QCOMPARE(viewPart(s->launcher, "gameContainerGroup")->y(), 0.0);
    // The setting itself stays off all along.
    QCOMPARE(s->launcher->gameConfig()->isMenu(), false);
}

void TstLauncherBar::tapsDriveTheHide_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("tapY");      // a tap 1500 ms after the bar opened, by finger on a phone (-1: none)
    QTest::addColumn<int>("hiddenAt"); // ms after the bar opened (-1: still shown 10 s later)

    // A phone's root button starts the hide itself.
    QTest::newRow("phone, no tap") << "AND 6,4,2,0" << -1 << 2000;
    // The tap comes at 1500 ms, with 500 ms of the hide left, and lands at y 10 inside the 40 high
    // bar. That cancels the hide for good.
    QTest::newRow("phone, tap inside the bar") << "AND 6,4,2,0" << 10 << -1;
    QTest::newRow("phone, tap near the bar's lower edge") << "AND 6,4,2,0" << 35 << -1;
    // A tap outside the bar does not restart a hide that is already running: the bar goes at 2000
    // ms and not at 1500 + 2000 = 3500.
    QTest::newRow("phone, tap just below the bar") << "AND 6,4,2,0" << 45 << 2000;
    QTest::newRow("phone, tap on the game") << "AND 6,4,2,0" << 300 << 2000;
    // On a desktop the root button only shows the bar.
    QTest::newRow("desktop app, no tap") << "LNX 6,4,2,0" << -1 << -1;
    // On the desktop no hide was running, so this tap starts one: 1500 + 2000 = 3500 ms.
    QTest::newRow("desktop app, tap on the game") << "LNX 6,4,2,0" << 300 << 3500;
    QTest::newRow("desktop app, tap inside the bar") << "LNX 6,4,2,0" << 10 << -1;
}

// On the app runtime a tap inside the bar (within its own height) stops
// its hide, and any other tap on the launcher starts the delayed hide.
void TstLauncherBar::tapsDriveTheHide()
{
    QFETCH(QString, version);
    QFETCH(int, tapY);
    QFETCH(int, hiddenAt);
    m_facts->versionText = version;

    auto s = session({{QStringLiteral("barState"), QStringLiteral("on")}});
    s->start();
    QVERIFY2(s->waitForGame(), "the game did not load");
    QVERIFY(s->waitFor([&] { return s->bar() && s->bar()->property("starts").toInt() == 1; }));
    QQuickItem *bar = viewPart(s->launcher, "menuBarGroup");
    // The tap positions in the data rest on this height: 35 is just inside the bar and 45 just
    // below it.
    QCOMPARE(bar->implicitHeight(), 40.0); // the recording bar's height
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The pointer rests on the game, so that no hover comes into it.
    QTest::mouseMove(m_window.get(), QPoint(400, 300));
    s->launcher->gameConfig()->setIsMenu(false);
    QVERIFY(!bar->isVisible());

    QMetaObject::invokeMethod(s->launcher->view(), "menuRootClicked");
    QVERIFY(bar->isVisible());
    s->clock->advance(1500);
    if (tapY >= 0 && version.startsWith(QLatin1String("AND"))) {
        // One touch device for all rows, made when first needed, as a registered device outlives
        // the single row.
        static QPointingDevice *finger = QTest::createTouchDevice();
        // Press and release are separate statements on purpose. Each touch sequence is sent when
        // its temporary object ends, so this makes two events at one spot, which is a tap.
        QTest::touchEvent(m_window.get(), finger).press(0, QPoint(400, tapY));
        QTest::touchEvent(m_window.get(), finger).release(0, QPoint(400, tapY));
    } else if (tapY >= 0) {
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(400, tapY));
    }
    if (hiddenAt < 0) {
        s->clock->advance(10 * 1000);
        QVERIFY(bar->isVisible());
    } else {
        // 1500 ms have already passed. For 2000 this advances 499 ms and then 1, for 3500 it
        // advances 1999 and then 1, so the bar is seen on both sides of the edge.
        s->clock->advance(hiddenAt - 1500 - 1);
        QVERIFY(bar->isVisible());
        s->clock->advance(1);
        QVERIFY(!bar->isVisible());
    }
    m_window->hide();
}

// The menu setting on pins the bar: the pointer leaving it, or a tap
// anywhere, never hides it; with the setting off the same leave does.
void TstLauncherBar::pinnedBarNeverHides()
{
    auto s = session({{QStringLiteral("barState"), QStringLiteral("on")}});
    s->start();
    QVERIFY2(s->waitForGame(), "the game did not load");
    QVERIFY(s->waitFor([&] { return s->bar() && s->bar()->property("starts").toInt() == 1; }));
    QQuickItem *bar = viewPart(s->launcher, "menuBarGroup");
    // Set explicitly, so that the test does not depend on the setting's default.
    s->launcher->gameConfig()->setIsMenu(true);
    QVERIFY(bar->isVisible());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    QMetaObject::invokeMethod(s->launcher->view(), "barHoverChanged", Q_ARG(bool, true));
    QMetaObject::invokeMethod(s->launcher->view(), "barHoverChanged", Q_ARG(bool, false));
    static QPointingDevice *finger = QTest::createTouchDevice();
    QTest::touchEvent(m_window.get(), finger).press(0, QPoint(400, 300));
    QTest::touchEvent(m_window.get(), finger).release(0, QPoint(400, 300));
    s->clock->advance(60 * 1000);
    QVERIFY(bar->isVisible());
    // A visible bar alone could mean that a hide is still to come. This makes sure none is
    // scheduled.
    QVERIFY(!s->launcher->menuBar()->isHidePending());

    // The same leave with the setting off: the bar goes 2 s later.
    s->launcher->gameConfig()->setIsMenu(false);
    QMetaObject::invokeMethod(s->launcher->view(), "menuRootClicked");
    QMetaObject::invokeMethod(s->launcher->view(), "barHoverChanged", Q_ARG(bool, false));
    s->clock->advance(2000);
    QVERIFY(!bar->isVisible());
    m_window->hide();
}

void TstLauncherBar::jackpotHitHoldsTheRound_data()
{
    QTest::addColumn<QStringList>("actions"); // one start-game reply each
    QTest::addColumn<bool>("clipServed");
    QTest::addColumn<int>("clips");           // clips the player closes

    QTest::newRow("a hit") << QStringList{QStringLiteral("HIT")} << true << 1;
    QTest::newRow("an update is not held") << QStringList{QStringLiteral("UPDATE")} << true << 0;
    // Both rounds are sent before the first clip is closed, so the second win has to wait its turn
    // and each round needs a clip and a key press of its own.
    QTest::newRow("two hits in flight") << QStringList{QStringLiteral("HIT"), QStringLiteral("HIT")} << true << 2;
    QTest::newRow("clip missing") << QStringList{QStringLiteral("HIT")} << false << 0;
}

// A round that won a jackpot reaches the game only when the player has
// closed the win clip (by a key); a clip that cannot be shown lets it
// through at once. No result is lost or delivered twice.
void TstLauncherBar::jackpotHitHoldsTheRound()
{
    QFETCH(QStringList, actions);
    QFETCH(bool, clipServed);
    QFETCH(int, clips);

    auto s = session({{QStringLiteral("barState"), QStringLiteral("on")}});
    if (!clipServed)
        s->http.route(QStringLiteral("/assets/jackpot-win.swf"), TestHttpServer::Reply::withStatus(404));
    // Counts the START_GAME calls answered so far. It picks the action of each reply and is
    // already raised when the name is chosen, so the first reply is "Grand" and the second
    // "Major".
    int replies = 0;
    s->game.onCall(QStringLiteral("START_GAME"), [&](const TestGameServer::Call &call) {
        // Kept in a named variable because constData() points into it, and the pointer has to last
        // until the reply is built.
        const QByteArray action = actions.value(replies++).toLatin1();
        s->game.reply(call, s->startGameReply(action.constData(), replies == 1 ? "Grand" : "Major"));
    });
    s->start();
    QObject *game = s->waitForGame();
    QVERIFY2(game, "the game did not load");
    QVERIFY(s->waitFor([&] { return s->bar() && s->bar()->property("starts").toInt() == 1; }));
    // The clip is closed by a key, and the key press is sent through this window.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    // All rounds start at once, without waiting for an answer in between. This is what puts two
    // hits in flight.
    for (int i = 0; i < actions.size(); ++i)
        s->spin();
    QVERIFY(s->waitFor([&] { return s->game.callsOf(QStringLiteral("START_GAME")).size() == actions.size(); }));
    WinClip *clip = s->launcher->winClip();
    if (clips == 0) {
        // Nothing should hold these rounds back, so their results have to arrive with no key
        // pressed. The clip is not showing and the game was not left hidden.
        QVERIFY(s->waitFor([&] { return s->outcomes().size() == actions.size(); }));
        QCOMPARE(s->outcomes(), QStringList(actions.size(), QStringLiteral("result:null")));
        QVERIFY(!clip->isShowing());
        QVERIFY(s->launcher->gameContainer()->isVisible());
        return;
    }
    for (int shown = 0; shown < clips; ++shown) {
        QVERIFY(s->waitFor([&] { return clip->isShowing(); }));
        // Held: the game has heard only the rounds already closed.
        QCOMPARE(s->outcomes().size(), shown);
        QVERIFY(!s->launcher->gameContainer()->isVisible());
        // While a win is on show the bar may not close the game; the answer must turn back to true
        // once the clips are done.
        QCOMPARE(s->callBar("askClose").toBool(), false);
        auto *name = clip->clipRoot()->findChild<QQuickItem *>(QStringLiteral("_jackpotNameText"));
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), shown == 0 ? QStringLiteral("Grand") : QStringLiteral("Major"));
        if (shown == 0)
            m_window->grabWindow().save(artifacts() + QStringLiteral("/launcher-win-clip.png"));
        QTest::keyClick(m_window.get(), Qt::Key_Return);
        QVERIFY(s->waitFor([&] { return s->outcomes().size() == shown + 1; }));
    }
    // Both states are awaited: the clip may be off the screen and still be busy with its work.
    QVERIFY(s->waitFor([&] { return !clip->isShowing() && !clip->isActive(); }));
    QCOMPARE(s->outcomes(), QStringList(clips, QStringLiteral("result:null")));
    QVERIFY(s->launcher->gameContainer()->isVisible());
    QCOMPARE(s->callBar("askClose").toBool(), true);
    // Held rounds count once each in the statistics, however long the player took to close the
    // clip.
    QCOMPARE(s->launcher->statistics()->gamesPlayed(), actions.size());
    m_window->hide();
}

// After the idle time the countdown window counts the interval down second
// by second; a round starts the idle time again; at the end the game closes.
void TstLauncherBar::sessionCountdownClosesTheGame()
{
    // 30 s without a round open the window, which then counts down from 3. Without a bar, nothing
    // but the game and the session timers is in play.
    auto s = session({{QStringLiteral("barState"), QStringLiteral("off")},
                      {QStringLiteral("sessionTimeout"), QStringLiteral("30")},
                      {QStringLiteral("sessionCountdownInterval"), QStringLiteral("3")}});
    s->game.onCall(QStringLiteral("START_GAME"),
                   [&](const TestGameServer::Call &call) { s->game.reply(call, s->startGameReply(nullptr)); });
    s->start();
    QVERIFY2(s->waitForGame(), "the game did not load");
    QQuickItem *window = viewPart(s->launcher, "sessionExpiredWindow");
    QQuickItem *seconds = viewPart(s->launcher, "sessionCountdownTimerLabel");
    QVERIFY(!window->isVisible());

    // The idle time may have begun a few ms earlier, within the last step of waitForGame(). That
    // is far less than a second, so the countdown has to stand at its full 3.
    s->clock->advance(30 * 1000);
    QVERIFY(window->isVisible());
    QCOMPARE(seconds->property("text").toString(), QStringLiteral("3"));
    QVERIFY(!viewPart(s->launcher, "sessionCountdownHintLabel1")->property("text").toString().isEmpty());
    QVERIFY(!viewPart(s->launcher, "sessionCountdownHintLabel2")->property("text").toString().isEmpty());
    s->clock->advance(1000);
    QCOMPARE(seconds->property("text").toString(), QStringLiteral("2"));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->grabWindow().save(artifacts() + QStringLiteral("/launcher-session-countdown.png"));
    m_window->hide();

    // A round stops the countdown; the window stays until it is closed.
    s->spin();
    // The shorter limit keeps the virtual time used here to at most 3.2 s.
    QVERIFY(s->waitFor([&] { return s->outcomes().size() == 1; }, 200));
    // The countdown stood at 2, so 5 s would have been more than enough to end the session if it
    // were still running.
    s->clock->advance(5000);
    QVERIFY(window->isVisible());
    QCOMPARE(s->log.count(GameUnloadedEvent::UNLOADED), 0);
    // Closing the window starts the idle time again.
    QMetaObject::invokeMethod(window, "hide");

    // The next expiry counts from the full interval again, then closes.
    s->clock->advance(30 * 1000 - 1);
    QVERIFY(!window->isVisible());
    s->clock->advance(1);
    QVERIFY(window->isVisible());
    QCOMPARE(seconds->property("text").toString(), QStringLiteral("3"));
    s->clock->advance(2000);
    QCOMPARE(seconds->property("text").toString(), QStringLiteral("1"));
    QCOMPARE(s->log.count(GameUnloadedEvent::UNLOADED), 0);
    // The third second of 3, 2, 1 ends the session: one unload, and an exit code of 0.
    s->clock->advance(1000);
    QCOMPARE(s->log.count(GameUnloadedEvent::UNLOADED), 1);
    QCOMPARE(s->log.exitCodes, QList<int>{0});
}

// The statistics come one interval after the hand-over and at every
// interval after that, open or not, with the rounds played; never after
// the unload.
void TstLauncherBar::statisticsWindowAtEachInterval()
{
    auto s = session({{QStringLiteral("barState"), QStringLiteral("off")},
                      {QStringLiteral("realtyCheckInterval"), QStringLiteral("60")}});
    s->game.onCall(QStringLiteral("START_GAME"),
                   [&](const TestGameServer::Call &call) { s->game.reply(call, s->startGameReply(nullptr)); });
    s->start();
    QVERIFY2(s->waitForGame(), "the game did not load");
    QQuickItem *window = viewPart(s->launcher, "realtyStatWindow");
    QQuickItem *text = viewPart(s->launcher, "realtyInfoLabel");
    // The hand-over came within the last step of the clock.
    const qint64 handedOverBy = s->clock->elapsedMs();
    s->spin();
    QVERIFY(s->waitFor([&] { return s->outcomes().size() == 1; }, 200));

    // The first one comes a full interval after the hand-over.
    s->clock->advance(handedOverBy + 60 * 1000 - 17 - s->clock->elapsedMs());
    QVERIFY(!window->isVisible());
    s->clock->advance(17);
    QVERIFY(window->isVisible());
    const QString first = text->property("text").toString();
    QVERIFY2(first.contains(QStringLiteral("Games played: 1")), qPrintable(first));
    QVERIFY2(first.contains(QStringLiteral("Total bet:")), qPrintable(first));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->grabWindow().save(artifacts() + QStringLiteral("/launcher-statistics.png"));
    m_window->hide();

    // The player goes on with the game: the window closes, and the next one is due an interval
    // later all the same.
    QMetaObject::invokeMethod(viewPart(s->launcher, "continueGameButton"), "clicked");
    QVERIFY(!window->isVisible());
    s->clock->advance(60 * 1000);
    QVERIFY(window->isVisible());

    // Closed while the window is open, to show that the unload takes it away. The ten minutes that
    // follow would hold ten more intervals.
    s->launcher->closeGame();
    QVERIFY(!window->isVisible());
    s->clock->advance(10 * 60 * 1000);
    QVERIFY(!window->isVisible());
}

void TstLauncherBar::windowsShowWordsNotKeys_data()
{
    // The road says how the launcher is led to a window, and the ending " de_DE" runs the same
    // road with a German app. An empty window means there is no window to check, just the labels
    // on view.
    QTest::addColumn<QString>("road");
    QTest::addColumn<QString>("code");    // of a refused start
    QTest::addColumn<QString>("message"); // of a refused start
    QTest::addColumn<QString>("window");  // the part the player then sees

    // The server may put the reason in the message or in the code. These rows cover both places,
    // and also a message written for people.
    QTest::newRow("no funds, message names the texts") << "refused" << "GLE_Start" << "InsufficientFundsException" << "closeGameWindow";
    QTest::newRow("no funds, empty message") << "refused" << "InsufficientFundsException" << "" << "closeGameWindow";
    QTest::newRow("no funds, the server's own words")
        << "refused" << "InsufficientFundsException" << "Balance too low for this bet" << "closeGameWindow";
    QTest::newRow("no default bet") << "refused" << "GLE_No_Default_Bet" << "" << "closeGameWindow";
    QTest::newRow("game without configuration") << "exit 2" << "" << "" << "closeGameWindow";
    QTest::newRow("profile not loaded") << "no profile" << "" << "" << "closeGameWindow";
    QTest::newRow("session countdown") << "idle" << "" << "" << "sessionExpiredWindow";
    QTest::newRow("play statistics") << "statistics" << "" << "" << "realtyStatWindow";
    QTest::newRow("start buttons") << "start panel" << "" << "" << "";
    // The app's own locale has no bundles here: the English texts stand in.
    QTest::newRow("statistics, German app") << "statistics de_DE" << "" << "" << "realtyStatWindow";
    QTest::newRow("no funds, German app") << "refused de_DE" << "InsufficientFundsException" << "" << "closeGameWindow";
}

// Each window and label the launcher can open over a game shows words from
// its built-in English texts: never a resource key, never an empty title.
void TstLauncherBar::windowsShowWordsNotKeys()
{
    QFETCH(QString, road);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, window);
    const bool german = road.endsWith(QLatin1String(" de_DE"));
    // Taken off so that the comparisons below know a single name for each road.
    road.remove(QLatin1String(" de_DE"));

    Params profile{{QStringLiteral("barState"), QStringLiteral("off")},
                   {QStringLiteral("sessionTimeout"), QStringLiteral("30")},
                   {QStringLiteral("realtyCheckInterval"), QStringLiteral("45")}};
    // The game then does not start by itself once it is ready, so the start buttons stay on view
    // for the test to read.
    if (road == QLatin1String("start panel"))
        profile.append(qMakePair(QStringLiteral("launchGameOnReadyComplete"), QStringLiteral("false")));
    auto s = session(profile);
    if (road == QLatin1String("no profile"))
        s->http.route(QStringLiteral("/conf.xml"), TestHttpServer::Reply::withStatus(404));
    // Every round is refused with the row's code and message, but only the "refused" road spins.
    // The other roads register the handler without using it.
    s->game.onCall(QStringLiteral("START_GAME"),
                   [&](const TestGameServer::Call &call) { s->game.replyError(call, code, message); });
    if (german)
        s->launch->setValue(QStringLiteral("airAppConfig"),
                            QVariantMap{{QStringLiteral("locale"), QStringLiteral("de_DE")},
                                        {QStringLiteral("defaultLocale"), QStringLiteral("de_DE")}});
    s->start();
    if (road == QLatin1String("start panel")) {
        // The container, its panel and the button appear one after the other, so each may still be
        // null when it is asked for.
        QVERIFY(s->waitFor([&] {
            GameContainer *container = s->launcher->gameContainer();
            ControlPanel *panel = container ? container->controlPanel() : nullptr;
            return panel && panel->startNormalButton() && panel->startNormalButton()->isVisible();
        }));
    } else if (road != QLatin1String("no profile")) {
        QVERIFY2(s->waitForGame(), "the game did not load");
    }
    if (road == QLatin1String("refused")) {
        s->spin();
        QVERIFY(s->waitFor([&] { return viewPart(s->launcher, "closeGameWindow")->isVisible(); }));
    } else if (road == QLatin1String("exit 2")) {
        // The game ends its own session with code 2, which the launcher answers with the window
        // about a missing configuration.
        QMetaObject::invokeMethod(s->gameRoot, "endSession", Q_ARG(QVariant, 2));
    } else if (road == QLatin1String("no profile")) {
        QVERIFY(s->waitFor([&] { return viewPart(s->launcher, "closeGameWindow")->isVisible(); }));
    } else if (road == QLatin1String("idle")) {
        s->clock->advance(30 * 1000);
    } else if (road == QLatin1String("statistics")) {
        s->clock->advance(45 * 1000);
    }
    // Lets queued updates reach the windows. The virtual clock stands still meanwhile, so no timer
    // can open or close anything before the texts are read.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();

    if (!window.isEmpty()) {
        QQuickItem *shown = viewPart(s->launcher, window.toLatin1().constData());
        QVERIFY(shown->isVisible());
        const QString title = shown->property("title").toString();
        QVERIFY2(!title.isEmpty() && !looksLikeKey(title), qPrintable(title));
    }
    // Reads the whole view, not just the expected window, so a raw key on any other visible part
    // fails the test as well.
    const QStringList texts = shownTexts(s->launcher->view());
    QVERIFY(!texts.isEmpty());
    for (const QString &text : texts)
        QVERIFY2(!looksLikeKey(text), qPrintable(QStringLiteral("raw key shown: ") + text));
    if (road == QLatin1String("refused") && code != QLatin1String("GLE_No_Default_Bet")) {
        // The refusal itself is not shown as the text: it is the server's code.
        QVERIFY(!texts.contains(QStringLiteral("InsufficientFundsException")));
    }

    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Makes a file name of the row's name: "no funds, empty message" becomes
    // "no-funds-empty-message".
    QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(','));
    m_window->grabWindow().save(artifacts() + QStringLiteral("/launcher-window-") + tag + QStringLiteral(".png"));
    m_window->hide();
}

// A round's feature win reaches the statistics window: its total win and
// its result, in the launcher's money format.
void TstLauncherBar::featureWinReachesTheStatistics()
{
    auto s = session({{QStringLiteral("barState"), QStringLiteral("off")},
                      {QStringLiteral("realtyCheckInterval"), QStringLiteral("60")}});
    // 10 lines of 25 credits at 10.00 a credit; the feature wins 123,456,789 credits of 0.01.
    s->game.onCall(QStringLiteral("START_GAME"), [&](const TestGameServer::Call &call) {
        // The stake: 10 x 25 x 10.00 = 2,500.00 EUR, the total bet expected below.
        s->game.reply(call, s->gameResponse(s->round(10, 25, "10")));
    });
    s->game.onCall(QStringLiteral("END_FEATURE"), [&](const TestGameServer::Call &call) {
        // The win is 123,456,789 x 0.01 = 1,234,567.89 EUR. The betting parameters in this reply
        // would make a stake of 2.50, which must not be added to the total bet.
        s->game.reply(call, QVariant::fromValue(s->round(10, 25, "0.01", 123456789)));
    });
    s->game.onCall(QStringLiteral("END_GAME"), [&](const TestGameServer::Call &call) {
        s->game.reply(call, s->gameResponse(s->round(10, 25, "10")));
    });
    s->start();
    QVERIFY2(s->waitForGame(), "the game did not load");
    s->spin();
    QVERIFY(s->waitFor([&] { return s->outcomes().size() == 1; }, 200));
    // Each step waits for the outcome of the one before, so the calls reach the server in the
    // order of a real round. Together the waits use at most 9.6 s, far from a second statistics
    // interval.
    QMetaObject::invokeMethod(s->gameRoot, "endFeature");
    QVERIFY(s->waitFor([&] { return s->outcomes().size() == 2; }, 200));
    QMetaObject::invokeMethod(s->gameRoot, "endGame");
    QVERIFY(s->waitFor([&] { return s->outcomes().size() == 3; }, 200));
    QCOMPARE(s->outcomes(),
             (QStringList{QStringLiteral("result:null"), QStringLiteral("endFeature"), QStringLiteral("endGame")}));

    s->clock->advance(60 * 1000);
    QQuickItem *window = viewPart(s->launcher, "realtyStatWindow");
    QVERIFY(window->isVisible());
    const QString text = viewPart(s->launcher, "realtyInfoLabel")->property("text").toString();
    QVERIFY2(text.contains(QStringLiteral("Games played: 1")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Total bet: 2,500.00 EUR")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Total win: 1,234,567.89 EUR")), qPrintable(text));
    // 1,234,567.89 - 2,500.00 = 1,232,067.89. The END_GAME reply names no feature, and this shows
    // that it neither wipes out the win nor counts it twice.
    QVERIFY2(text.contains(QStringLiteral("Result: 1,232,067.89 EUR")), qPrintable(text));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->grabWindow().save(artifacts() + QStringLiteral("/launcher-statistics-money.png"));
    m_window->hide();
}

void TstLauncherBar::moneyLooksTheSameEverywhere_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("shown");
    QTest::newRow("thousands") << "2500" << "2,500.00 EUR";
    QTest::newRow("millions") << "1234567.89" << "1,234,567.89 EUR";
}

// One amount looks the same in the bar's balance and jackpot display, in
// the jackpot win clip and in the statistics window.
void TstLauncherBar::moneyLooksTheSameEverywhere()
{
    QFETCH(QString, amount);
    QFETCH(QString, shown);

    auto s = session({{QStringLiteral("barState"), QStringLiteral("on")},
                      {QStringLiteral("realtyCheckInterval"), QStringLiteral("60")}});
    // Takes the place of the session's 12.50, so that the balance is the row's amount as well.
    s->game.onCall(QStringLiteral("GET_BALANCE"), [&](const TestGameServer::Call &call) {
        s->game.reply(call, QVariant::fromValue(s->game.record(
                                QStringLiteral("sylvara.client.Balance"),
                                {{QStringLiteral("balance"), QVariant::fromValue(*DecimalAmount::parse(amount))},
                                 {QStringLiteral("currency"), QStringLiteral("EUR")}})));
    });
    // A bet of one credit at the amount, winning a jackpot of the amount.
    s->game.onCall(QStringLiteral("START_GAME"), [&](const TestGameServer::Call &call) {
        // One line, one credit, and the amount as the value of a credit: the stake is the amount
        // itself, so one expected text serves every display.
        s->game.reply(call, s->gameResponse(s->round(1, 1, amount.toLatin1().constData()), s->jackpot("HIT", amount)));
    });
    s->start();
    QVERIFY2(s->waitForGame(), "the game did not load");
    QVERIFY(s->waitFor([&] { return s->bar() && s->bar()->property("starts").toInt() == 1; }));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    // The balance and the jackpot display are read before the round, while no clip covers the
    // game.
    s->callBar("raise", QStringLiteral("balance"));
    QVERIFY(s->waitFor([&] { return !s->bar()->property("shownBalance").toString().isEmpty(); }));
    QCOMPARE(s->bar()->property("shownBalance").toString(), shown);
    // Sent as an update and not a hit, so it goes to the bar's display and opens no clip.
    s->game.push(QVariant::fromValue(s->jackpot("UPDATE", amount, "Mini")));
    QVERIFY(s->waitFor([&] { return !s->bar()->property("shownJackpots").toStringList().isEmpty(); }));
    QCOMPARE(s->bar()->property("shownJackpots").toStringList(), QStringList{QStringLiteral("Mini ") + shown});

    s->spin();
    WinClip *clip = s->launcher->winClip();
    QVERIFY(s->waitFor([&] { return clip->isShowing(); }));
    auto *amountText = clip->clipRoot()->findChild<QQuickItem *>(QStringLiteral("_jackpotAmountText"));
    QVERIFY(amountText);
    QCOMPARE(amountText->property("text").toString(), shown);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    m_window->grabWindow().save(artifacts() + QStringLiteral("/launcher-money-clip-") + tag + QStringLiteral(".png"));
    // Closes the clip and lets the held round through. The statistics are read after that, once
    // the round has reached the game.
    QTest::keyClick(m_window.get(), Qt::Key_Return);
    QVERIFY(s->waitFor([&] { return s->outcomes().size() == 1; }));

    s->clock->advance(60 * 1000);
    QVERIFY(viewPart(s->launcher, "realtyStatWindow")->isVisible());
    const QString text = viewPart(s->launcher, "realtyInfoLabel")->property("text").toString();
    QVERIFY2(text.contains(QStringLiteral("Total bet: ") + shown), qPrintable(text));
    // The jackpot does not count as a win in these figures: the result is minus the whole stake,
    // "-2,500.00 EUR" in the first row. The sign stands directly before the first digit.
    QVERIFY2(text.contains(QStringLiteral("Result: -") + shown), qPrintable(text));
    m_window->grabWindow().save(artifacts() + QStringLiteral("/launcher-money-statistics-") + tag
                                + QStringLiteral(".png"));
    m_window->hide();
}

// Supplies main() and runs the private slots. The moc output is included after it because the
// class is declared in this source file and not in a header.
QTEST_MAIN(TstLauncherBar)
#include "tst_launcherbar.moc"
