// The demo menu bar and jackpot-win clip as the launcher sees them: the
// members it sets, the commands the buttons raise, the named parts of the
// clip; and both driven by the launcher's bar host and win-clip classes.
#include "controls/QuickScene.h"

#include "amf/DecimalAmount.h"
#include "config/CasinoAppConfig.h"
#include "lobby/FormatterFactory.h"
#include "lobby/jackpot/WinClip.h"
#include "lobby/menubar/MenuBarHost.h"
#include "lobby/panels/Util.h"
#include "support/MovieChild.h"
#include "support/QmlModules.h"
#include "support/TestHttpServer.h"
#include "utils/ResourceManager.h"

#include "menu/events/BalanceResponseEvent.h"
#include "menu/events/BarEvent.h"
#include "platform/EventDispatcher.h"
#include "platform/movies/Movie.h"
#include "platform/movies/MovieLoader.h"
#include "sylvara/client/api/Jackpot.h"
#include "sylvara/client/websocket/SylvaraEvent.h"

#include <QQuickItem>
#include <QtTest>

namespace {
// Ends the whole run if the file is missing, since a helper that returns a value cannot use
// QVERIFY. QL_DEMO_SITE has to be a string literal, because it is joined to "/" at compile time.
QByteArray siteFile(const QString &path)
{
    QFile f(QStringLiteral(QL_DEMO_SITE "/") + path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing demo file %s", qPrintable(path));
    return f.readAll();
}

// Loads a served movie into the scene's window.
Movie *loadInto(QuickScene &scene, MovieLoader &loader, const QString &path)
{
    // Set by success and by failure alike, so that a failed load ends the wait below at once
    // instead of after five seconds.
    bool done = false;
    QString error;
    loader.addEventListener(MovieLoader::INIT, [&done](Event &) { done = true; });
    loader.addEventListener(MovieLoader::IO_ERROR, [&](Event &e) {
        done = true;
        error = static_cast<MovieErrorEvent &>(e).text();
    });
    // Comes after both listeners are in place, so that neither outcome can be missed.
    loader.loadBytes(siteFile(path));
    // Runs the event loop until one of the listeners has fired. A timeout or an error text gives
    // null, which the callers check with QVERIFY.
    if (!QTest::qWaitFor([&done] { return done; }, 5000) || !error.isEmpty()) {
        qWarning() << "cannot load" << path << error;
        return nullptr;
    }
    Movie *root = loader.rootMovie();
    // Makes the movie part of what the window draws and clicks. This is the visual parent only and
    // does not change which object owns the movie.
    if (root)
        root->setParentItem(scene.window()->contentItem());
    return root;
}

// The result is in window coordinates, as QTest::mouseClick wants them. It is a snapshot, so take
// it after the layout has settled: the callers draw a frame with grab() first.
QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

// The item's place in the scene.
QRectF sceneRect(QQuickItem *item)
{
    // Items under different parents can be compared only in one common coordinate system.
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Why a text field does not show its whole text inside its own box, or empty.
QString notWhole(QQuickItem *text)
{
    // Checked before the width, because a text shortened with dots can fit its field. An item
    // without these properties reads as false and 0 and so counts as whole; pass only real text
    // items.
    if (text->property("truncated").toBool())
        return QStringLiteral("\"%1\" is cut").arg(text->property("text").toString());
    // Half a pixel is allowed for rounding: 100.4 px in a field of 100 px passes, 100.6 px does
    // not.
    if (text->property("contentWidth").toReal() > text->width() + 0.5)
        return QStringLiteral("\"%1\" is %2 px wide in a field of %3 px")
            .arg(text->property("text").toString())
            .arg(text->property("contentWidth").toReal())
            .arg(text->width());
    return {};
}

// The bar's button that shows label, or null.
QQuickItem *buttonLabelled(QObject *bar, QLatin1String label)
{
    // Searches the whole tree below the bar and returns the first match. An item without a label
    // property reads as an empty string, so an empty label would match almost anything.
    const auto items = bar->findChildren<QQuickItem *>();
    for (QQuickItem *item : items)
        if (item->property("label").toString() == label)
            return item;
    return nullptr;
}
} // namespace

// Each test builds its own scene and loader, so no test depends on another. The loader is given
// the scene's movies and is therefore declared after the scene, which makes it go first at the end
// of the test.
class TestDemoMovies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void barShowsBalanceAndJackpots();
    void barButtonsRaiseTheirCommands_data();
    void barButtonsRaiseTheirCommands();
    void barHidesAButtonOutOfTheLayout();
    void barFitsItsWidth_data();
    void barFitsItsWidth();
    void barShowsAnExponentAmountWhole();
    void barShowsServerTextAsWritten();
    void winClipHasItsNamedParts();
    void barWorksWithTheHost();
    void winClipWorksWithTheWinClip();
};

void TestDemoMovies::initTestCase()
{
    QuickScene::registerTypes();
    registerQmlModules<QmlModule::PlatformCore, QmlModule::Lobby>();
}

void TestDemoMovies::barShowsBalanceAndJackpots()
{
    QuickScene scene(960, 48);
    MovieLoader loader(&scene.movies());
    Movie *bar = loadInto(scene, loader, QStringLiteral("menu-bar.swf"));
    QVERIFY(bar);
    QVERIFY(!bar->isPlaying()); // one still frame: no timeline ticking while the bar sits there
    // The test plays the launcher's part through this dispatcher: answers go in here and the bar's
    // commands come out here. A bar without the property gives null.
    auto *events = bar->property("events").value<EventDispatcher *>();
    QVERIFY(events);

    // 1234.567 in the pool reaches the bar as 123456 cents.
    QVERIFY(QMetaObject::invokeMethod(bar, "setJackpot", Q_ARG(QVariant, 1.0), Q_ARG(QVariant, QStringLiteral("Mega")),
                                      Q_ARG(QVariant, 123456), Q_ARG(QVariant, true)));
    BalanceResponseEvent answer(*DecimalAmount::parse(u"987.65"), QStringLiteral("EUR"), true);
    // The texts are compared right after this call with no wait, so the bar has to update them
    // while the event is being dispatched.
    events->dispatchEvent(answer);
    QCOMPARE(movieChild(loader, QStringLiteral("balanceText"))->property("text").toString(),
             QStringLiteral("987.65 EUR"));
    // 123456 cents are 1234.56, shown with a thousands separator. setJackpot is given no currency;
    // the only EUR in this test comes with the balance answer.
    QCOMPARE(movieChild(loader, QStringLiteral("jackpotAmount"))->property("text").toString(),
             QStringLiteral("1,234.56 EUR"));
    scene.grab(QStringLiteral("demo-menubar"));

    // A failed answer keeps the last balance and says so.
    BalanceResponseEvent failed;
    // The default-built event is the failed answer. It is given no amount, so the 987.65 checked
    // next is the one the bar kept.
    events->dispatchEvent(failed);
    QCOMPARE(movieChild(loader, QStringLiteral("balanceText"))->property("text").toString(),
             QStringLiteral("987.65 EUR"));
    QCOMPARE(movieChild(loader, QStringLiteral("noticeText"))->property("text").toString(),
             QStringLiteral("BALANCE UNAVAILABLE"));

    // The same jackpot again replaces its amount instead of adding a row.
    QVERIFY(QMetaObject::invokeMethod(bar, "setJackpot", Q_ARG(QVariant, 1.0), Q_ARG(QVariant, QStringLiteral("Mega")),
                                      Q_ARG(QVariant, -250), Q_ARG(QVariant, true)));
    // The id 1.0 is the same as before. The sign stays in front and the last two digits are the
    // cents: -250 becomes -2.50.
    QCOMPARE(movieChild(loader, QStringLiteral("jackpotAmount"))->property("text").toString(),
             QStringLiteral("-2.50 EUR"));
    scene.grab(QStringLiteral("demo-menubar-notice"));
}

void TestDemoMovies::barButtonsRaiseTheirCommands_data()
{
    // The first column is the name of a property on the bar that holds the button, the second the
    // type of the event it raises.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("command");
    QTest::newRow("credits or money") << "creditsDisplayModeButton" << "creditsDisplayMode";
    QTest::newRow("sound") << "muteButton" << "mute";
    QTest::newRow("stretch") << "stretchButton" << "stretch";
    // The property has a capital S and the command has none, so one cannot be derived from the
    // other.
    QTest::newRow("full screen") << "fullScreenButton" << "fullscreen";
}

void TestDemoMovies::barButtonsRaiseTheirCommands()
{
    QFETCH(QString, button);
    QFETCH(QString, command);
    QuickScene scene(960, 48);
    MovieLoader loader(&scene.movies());
    Movie *bar = loadInto(scene, loader, QStringLiteral("menu-bar.swf"));
    QVERIFY(bar);
    auto *events = bar->property("events").value<EventDispatcher *>();
    QStringList heard;
    // Listens to more commands than the rows expect, so that a button raising a second or a wrong
    // one fails the comparison as well.
    for (const QString &type : {BarEvent::CREDITS_DISPLAY_MODE, BarEvent::MUTE, BarEvent::STRETCH, BarEvent::FULLSCREEN,
                                BarEvent::CLOSE, BarEvent::BAR_SHOW_HIDE, BarEvent::BALANCE})
        events->addEventListener(type, [&heard](Event &e) {
            // Inside the lambda a failed QVERIFY leaves only the lambda, after marking the test as
            // failed; the type is then not recorded.
            QVERIFY(qobject_cast<BarEvent *>(&e));
            heard << e.type();
        });
    scene.grab();
    auto *item = bar->property(button.toLatin1()).value<QQuickItem *>();
    QVERIFY(item);
    // A click through the window also proves that the button can be hit where it is drawn, which
    // calling its handler would not.
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, centreOf(item));
    QCOMPARE(heard, QStringList{command});
}

void TestDemoMovies::barHidesAButtonOutOfTheLayout()
{
    QuickScene scene(960, 48);
    MovieLoader loader(&scene.movies());
    Movie *bar = loadInto(scene, loader, QStringLiteral("menu-bar.swf"));
    QVERIFY(bar);
    auto *account = bar->property("accountMenuButton").value<QQuickItem *>();
    auto *games = bar->property("gameMenuButton").value<QQuickItem *>();
    QVERIFY(account && games);
    scene.grab();
    // Read after a frame has been drawn, so that it is the settled place and not the one before
    // the first layout.
    const qreal before = games->x();
    account->setVisible(false);
    account->setProperty("includeInLayout", false);
    // The new layout may come later, so this polls. If the gap of the hidden button stayed open, x
    // would never drop below its old value and the check would time out.
    QTRY_VERIFY(games->x() < before);

    // The close button asks the predicate the launcher handed over first.
    auto *events = bar->property("events").value<EventDispatcher *>();
    int closes = 0;
    events->addEventListener(BarEvent::CLOSE, [&closes](Event &) { ++closes; });
    // A script function belongs to the engine that made it, so it has to come from the scene's own
    // engine. The outer parentheses make the text an expression whose value is the function.
    QJSValue no = scene.engine()->evaluate(QStringLiteral("(function () { return false })"));
    QVERIFY(QMetaObject::invokeMethod(bar, "start", Q_ARG(QVariant, QVariant::fromValue(no))));
    scene.grab();
    QQuickItem *close = buttonLabelled(bar, QLatin1String("CLOSE"));
    QVERIFY(close);
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, centreOf(close));
    QCOMPARE(closes, 0);
    // Shows that the click did reach the button: a count of zero alone would also result from a
    // click that missed.
    QCOMPARE(movieChild(loader, QStringLiteral("noticeText"))->property("text").toString(),
             QStringLiteral("PLEASE WAIT"));
}

void TestDemoMovies::barFitsItsWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("phone, 480 px") << 480;
    QTest::newRow("small tablet, 640 px") << 640;
    // This row and the next sit on either side of the switch between one and two rows of controls.
    // The test checks only fit and overlap, not how many rows there are.
    QTest::newRow("narrowest one-row bar, 960 px") << 960;
    QTest::newRow("widest two-row bar, 959 px") << 959;
    QTest::newRow("tablet, 1024 px") << 1024;
    QTest::newRow("desktop, 1920 px") << 1920;
}

// A big balance, a big jackpot and every button: nothing covers anything,
// nothing leaves the bar, and each amount shows whole.
void TestDemoMovies::barFitsItsWidth()
{
    QFETCH(int, width);
    QuickScene scene(width, 48);
    MovieLoader loader(&scene.movies());
    Movie *bar = loadInto(scene, loader, QStringLiteral("menu-bar.swf"));
    QVERIFY(bar);
    // loadInto sets only the parent, so the bar is given its width here.
    bar->setWidth(width);
    auto *events = bar->property("events").value<EventDispatcher *>();
    BalanceResponseEvent answer(*DecimalAmount::parse(u"1234567.89"), QStringLiteral("EUR"), true);
    events->dispatchEvent(answer);
    // 123456789 cents are 1,234,567.89, the same text as the balance, so both fields have to hold
    // 16 characters.
    QVERIFY(QMetaObject::invokeMethod(bar, "setJackpot", Q_ARG(QVariant, 1.0), Q_ARG(QVariant, QStringLiteral("Demo Jackpot")),
                                      Q_ARG(QVariant, 123456789), Q_ARG(QVariant, true)));
    scene.grab(QStringLiteral("demo-menubar-%1").arg(width));

    auto *balance = qobject_cast<QQuickItem *>(movieChild(loader, QStringLiteral("balanceText")));
    auto *amount = qobject_cast<QQuickItem *>(movieChild(loader, QStringLiteral("jackpotAmount")));
    auto *name = qobject_cast<QQuickItem *>(movieChild(loader, QStringLiteral("jackpotName")));
    QVERIFY(balance && amount && name);
    QCOMPARE(balance->property("text").toString(), QStringLiteral("1,234,567.89 EUR"));
    QCOMPARE(amount->property("text").toString(), QStringLiteral("1,234,567.89 EUR"));
    // The bar shows the name in capitals, although it was given as "Demo Jackpot".
    QCOMPARE(name->property("text").toString(), QStringLiteral("DEMO JACKPOT"));
    for (QQuickItem *text : {balance, amount, name}) {
        const QString why = notWhole(text);
        QVERIFY2(why.isEmpty(), qPrintable(why));
    }

    // The boxes: each button, the balance, the ticker, the texts in them.
    QList<QPair<QString, QRectF>> boxes;
    for (const char *button : {"accountMenuButton", "gameMenuButton", "creditsDisplayModeButton", "muteButton",
                               "stretchButton", "fullScreenButton"})
        boxes.append({QString::fromLatin1(button), sceneRect(bar->property(button).value<QQuickItem *>())});
    for (const char *label : {"MENU", "CLOSE"})
        boxes.append({QString::fromLatin1(label), sceneRect(buttonLabelled(bar, QLatin1String(label)))});
    boxes.append({QStringLiteral("balance"),
                  sceneRect(qobject_cast<QQuickItem *>(movieChild(loader, QStringLiteral("balanceBox"))))});
    // The ticker has to stay the last box and the balance the one before it, because the checks at
    // the end of this test find them by position. With ten boxes these are indexes 9 and 8.
    boxes.append({QStringLiteral("ticker"), sceneRect(amount->parentItem())});
    const QRectF whole(0, 0, width, 48);
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        // A box may touch the edge of the bar. One with no width or height is contained in
        // nothing, so a collapsed button is reported here too, as leaving the bar.
        QVERIFY2(whole.contains(boxes[i].second), qPrintable(boxes[i].first + QStringLiteral(" leaves the bar")));
        // Starting at i + 1 compares each pair once and no box with itself. Boxes that merely
        // share an edge do not intersect, so buttons may stand side by side without a gap.
        for (qsizetype j = i + 1; j < boxes.size(); ++j)
            QVERIFY2(!boxes[i].second.intersects(boxes[j].second),
                     qPrintable(boxes[i].first + QStringLiteral(" covers ") + boxes[j].first));
    }
    // notWhole compares a text only with its own field. These checks add that the field itself
    // lies inside the box drawn around it.
    QVERIFY(boxes.last().second.contains(sceneRect(amount)));
    QVERIFY(boxes.last().second.contains(sceneRect(name)));
    QVERIFY(boxes.at(boxes.size() - 2).second.contains(sceneRect(balance)));
}

// An amount in exponent form shows as the digits it stands for.
void TestDemoMovies::barShowsAnExponentAmountWhole()
{
    QuickScene scene(1024, 48);
    MovieLoader loader(&scene.movies());
    Movie *bar = loadInto(scene, loader, QStringLiteral("menu-bar.swf"));
    QVERIFY(bar);
    bar->setWidth(1024);
    auto *events = bar->property("events").value<EventDispatcher *>();
    BalanceResponseEvent answer(*DecimalAmount::parse(u"1E+20"), QStringLiteral("EUR"), true);
    events->dispatchEvent(answer);
    auto *balance = qobject_cast<QQuickItem *>(movieChild(loader, QStringLiteral("balanceText")));
    // 1E+20 is a 1 with twenty zeros, more than a 64-bit integer can hold (about 1.8E+19), so the
    // digits cannot have passed through one.
    QCOMPARE(balance->property("text").toString(), QStringLiteral("100,000,000,000,000,000,000.00 EUR"));
    scene.grab(QStringLiteral("demo-menubar-exponent"));
    const QString why = notWhole(balance);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

// The jackpot's name and currency, and the name in the "JACKPOT WON" notice,
// come from the server: markup in them shows as written and fetches nothing.
void TestDemoMovies::barShowsServerTextAsWritten()
{
    TestHttpServer server;
    // The body is empty because only the number of requests counts, not the picture.
    server.route(QStringLiteral("/pixel.png"), TestHttpServer::Reply::ok("", "image/png"));
    const QString markup = QStringLiteral("<b>Mega</b><img src=\"%1\"><a href=\"%2\">x</a>")
                               .arg(server.url(QStringLiteral("/pixel.png")).toString(),
                                    server.url(QStringLiteral("/link")).toString());
    QuickScene scene(1920, 48);
    // Lists the test server as a network root, so that zero requests at the end are not simply due
    // to its address being left out.
    scene.movies().setNetworkRoots({server.baseUrl()});
    MovieLoader loader(&scene.movies());
    Movie *bar = loadInto(scene, loader, QStringLiteral("menu-bar.swf"));
    QVERIFY(bar);
    bar->setWidth(1920);
    auto *events = bar->property("events").value<EventDispatcher *>();
    // The currency carries markup as well, so the balance field is tested with it and not only the
    // jackpot's name.
    BalanceResponseEvent answer(*DecimalAmount::parse(u"10.00"), QStringLiteral("<i>EUR</i>"), true);
    events->dispatchEvent(answer);
    QVERIFY(QMetaObject::invokeMethod(bar, "setJackpot", Q_ARG(QVariant, 1.0), Q_ARG(QVariant, markup),
                                      Q_ARG(QVariant, 100), Q_ARG(QVariant, true)));
    scene.grab(QStringLiteral("demo-menubar-markup"));
    for (const char *field : {"balanceText", "jackpotName", "jackpotAmount"}) {
        const QString why = QuickScene::notLiteral(
            qobject_cast<QQuickItem *>(movieChild(loader, QLatin1String(field))));
        QVERIFY2(why.isEmpty(), qPrintable(QString::fromLatin1(field) + QStringLiteral(": ") + why));
    }

    sylvara::client::Jackpot hit;
    hit.setName(markup);
    // This amount is in whole units, unlike the cents of setJackpot: 2500 here shows as 2,500.00.
    hit.setAmount(*DecimalAmount::parse(u"2500"));
    hit.setCurrency(QStringLiteral("EUR"));
    // The event carries a pointer to the local object, not a copy, so hit has to live until the
    // dispatch is over.
    SylvaraEvent won(SylvaraEvent::JACKPOT, QVariant::fromValue<QObject *>(&hit));
    events->dispatchEvent(won);
    auto *notice = qobject_cast<QQuickItem *>(movieChild(loader, QStringLiteral("noticeText")));
    // The notice keeps the name's upper and lower case, which the jackpotName field does not do
    // for "Demo Jackpot".
    QCOMPARE(notice->property("text").toString(), QStringLiteral("JACKPOT WON: ") + markup + QStringLiteral(" 2,500.00 EUR"));
    scene.grab(QStringLiteral("demo-menubar-markup-notice"));
    const QString why = QuickScene::notLiteral(notice);
    QVERIFY2(why.isEmpty(), qPrintable(why));

    // A picture asked for after the fields were drawn has come: theirs would have too.
    server.route(QStringLiteral("/control.png"), TestHttpServer::Reply::ok("", "image/png"));
    QQuickItem *control = scene.create(
        QStringLiteral("Image { source: '%1' }").arg(server.url(QStringLiteral("/control.png")).toString()).toUtf8());
    QVERIFY(control);
    // Status 2 is Image.Loading. The empty body cannot be decoded, so the image ends in an error,
    // which serves here just as well: the request was made and answered.
    QTRY_VERIFY_WITH_TIMEOUT(
        server.hits(QStringLiteral("/control.png")) == 1 && control->property("status").toInt() != 2, 10000);
    QCoreApplication::processEvents();
    QCOMPARE(server.hits(QStringLiteral("/pixel.png")), 0);
    QCOMPARE(server.hits(QStringLiteral("/link")), 0);
}

void TestDemoMovies::winClipHasItsNamedParts()
{
    QuickScene scene(640, 400);
    MovieLoader loader(&scene.movies());
    Movie *clip = loadInto(scene, loader, QStringLiteral("assets/jackpot-win.swf"));
    QVERIFY(clip);
    QCOMPARE(clip->width(), 640.0);
    QCOMPARE(clip->height(), 400.0);
    QVERIFY(movieChild(loader, QStringLiteral("_jackpotAmountText")));
    QVERIFY(movieChild(loader, QStringLiteral("_jackpotNameText")));
    auto *button = qobject_cast<QQuickItem *>(movieChild(loader, QStringLiteral("_closeButton")));
    QVERIFY(button);
    // Up, over and down displays, each with its label as the second child.
    const QList<QQuickItem *> states = button->childItems();
    // More children may follow, but the first three have to be the displays in this order.
    QVERIFY(states.size() >= 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(states.at(i)->childItems().size() >= 2);
        // Asks only whether there is a text property; an empty label passes.
        // winClipWorksWithTheWinClip reads the label from the same second place.
        QVERIFY(states.at(i)->childItems().at(1)->property("text").isValid());
    }
    // The button is known here only as a QQuickItem, which has no clicked signal, so the signal is
    // named as a string and looked up at run time.
    QSignalSpy clicked(button, SIGNAL(clicked()));
    movieChild(loader, QStringLiteral("_jackpotNameText"))->setProperty("text", QStringLiteral("Demo Jackpot"));
    movieChild(loader, QStringLiteral("_jackpotAmountText"))->setProperty("text", QStringLiteral("EUR 2,513.70"));
    scene.grab(QStringLiteral("demo-winclip"));
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, centreOf(button));
    QCOMPARE(clicked.count(), 1);
}

void TestDemoMovies::barWorksWithTheHost()
{
    // Served and loaded as the launcher loads it, then driven by the host.
    TestHttpServer server;
    server.route(QStringLiteral("/menu-bar.swf"),
                 TestHttpServer::Reply::ok(siteFile(QStringLiteral("menu-bar.swf")), "application/octet-stream"));
    QuickScene scene(960, 600);
    scene.movies().setNetworkRoots({server.url(QStringLiteral("/"))});
    QQuickItem *group = scene.create("Item { width: 960; height: 48 }");
    CasinoAppConfig profile;
    // The host is driven in a fixed order: profile and group, tryCreate, wait for loaded, setUp,
    // then balance and start, and teardown last. It is given the address of the profile, which is
    // declared first and so outlives it.
    MenuBarHost host(&scene.movies());
    host.setProfile(&profile);
    host.setGroup(group);
    // Set up before tryCreate, so that the signal cannot come unobserved. Creating means only that
    // the load has begun.
    QSignalSpy loaded(&host, &MenuBarHost::loaded);
    QCOMPARE(host.tryCreate(true, false, false, server.url(QStringLiteral("/menu-bar.swf"))),
             MenuBarHost::Decision::Creating);
    QVERIFY(loaded.wait(10000));
    host.setUp();
    QVERIFY(host.isSetUp());
    QObject *bar = host.menuBarObj();
    QVERIFY(bar->property("isNativeGame").toBool());

    host.answerBalance(true, *DecimalAmount::parse(u"42.50"), QStringLiteral("EUR"));
    // Polls, since the answer goes through the host here and not straight into the bar's
    // dispatcher.
    QTRY_COMPARE(bar->findChild<QObject *>(QStringLiteral("balanceText"))->property("text").toString(),
                 QStringLiteral("42.50 EUR"));

    // Made only now, so that the counts below start at zero whatever the setup has raised.
    QSignalSpy commands(&host, &MenuBarHost::command);
    QSignalSpy closes(&host, &MenuBarHost::closeRequested);
    scene.grab();
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, centreOf(bar->property("muteButton").value<QQuickItem *>()));
    QCOMPARE(commands.count(), 1);
    QCOMPARE(commands.at(0).at(0).toString(), QStringLiteral("mute"));

    // Started with a predicate that allows the close: the close button asks for it.
    host.start([] { return true; });
    QCOMPARE(commands.count(), 2); // the bar asks for its balance when it starts
    QCOMPARE(commands.at(1).at(0).toString(), QStringLiteral("balance"));
    QQuickItem *close = buttonLabelled(bar, QLatin1String("CLOSE"));
    QVERIFY(close);
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, centreOf(close));
    // The counterpart to barHidesAButtonOutOfTheLayout, where a predicate that returns false holds
    // the close back.
    QCOMPARE(closes.count(), 1);
    host.teardown();
    // After teardown the host gives no bar, so bar and close must not be used below this point.
    QVERIFY(!host.menuBarObj());
}

void TestDemoMovies::winClipWorksWithTheWinClip()
{
    TestHttpServer server;
    server.route(
        QStringLiteral("/assets/jackpot-win.swf"),
        TestHttpServer::Reply::ok(siteFile(QStringLiteral("assets/jackpot-win.swf")), "application/octet-stream"));
    QuickScene scene(960, 600);
    scene.movies().setNetworkRoots({server.url(QStringLiteral("/"))});
    scene.create("Rectangle { anchors.fill: parent; color: '#203040' }");
    QQuickItem *group = scene.create("Item { width: 960; height: 600 }");
    ResourceManager texts;
    texts.addTexts(QStringLiteral("en_US"), FormatterFactory::Bundle,
                   {{QStringLiteral("DECIMAL_SEPARATOR"), QStringLiteral(".")},
                    {QStringLiteral("THOUSANDS_SEPARATOR"), QStringLiteral(",")}});
    // The clip's close button takes its label from this text, as checked below, so it has to be in
    // place before show().
    texts.addTexts(QStringLiteral("en_US"), QStringLiteral("client"),
                   {{QStringLiteral("CONTINUE_BUTTON_LABEL"), QStringLiteral("Collect")}});
    WinClip clip(&scene.movies());
    clip.setGroup(group);
    clip.setResources(&texts);
    scene.grab(); // shown, so the keys reach it
    // Both spies are set up before show(), so that they catch the first change however soon it
    // comes.
    QSignalSpy showing(&clip, &WinClip::showingChanged);
    QSignalSpy finished(&clip, &WinClip::finished);
    clip.show(server.url(QStringLiteral("/assets/jackpot-win.swf")), QStringLiteral("Demo <Jackpot>"),
              *DecimalAmount::parse(u"2513.7"), QStringLiteral("EUR"));
    QVERIFY(showing.wait(10000));
    QVERIFY(clip.isShowing());
    auto *root = qobject_cast<Movie *>(clip.clipRoot());
    QVERIFY(root);
    // The win clip puts the name into the field with < and > escaped. The menu bar differs: its
    // notice holds the server's text unchanged.
    QCOMPARE(Util::findControlByName(root, QStringLiteral("_jackpotNameText"))->property("text").toString(),
             QStringLiteral("Demo &lt;Jackpot&gt;"));
    auto *up = Util::findControlByName(root, QStringLiteral("_closeButton"))->property("upState").value<QQuickItem *>();
    QVERIFY(up);
    // The label is the second child of the up display, the place that winClipHasItsNamedParts
    // checks for each state.
    QCOMPARE(up->childItems().at(1)->property("text").toString(), QStringLiteral("Collect"));
    scene.grab(QStringLiteral("demo-winclip-shown"));
    QTest::keyClick(scene.window(), Qt::Key_Space);
    // The space key alone has to close the clip, with no click. The end may come after the key
    // event, so this polls before isShowing is checked.
    QTRY_COMPARE(finished.count(), 1);
    QVERIFY(!clip.isShowing());
}

QTEST_MAIN(TestDemoMovies)
#include "tst_demomovies.moc"
