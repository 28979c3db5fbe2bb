// The demo menu bar and jackpot-win clip as the launcher sees them: the
// members it sets, the commands the buttons raise, the named parts of the
// clip; and the demo server's jackpot hit in a start-game result.
#include "controls/QuickScene.h"

#include "menu/events/BalanceResponseEvent.h"
#include "menu/events/BarEvent.h"
#include "platform/EventDispatcher.h"
#include "platform/movies/Movie.h"
#include "platform/movies/MovieLoader.h"

#include <QQuickItem>
#include <QtTest>

void qml_register_types_Quaylight_Lobby();
void qml_register_types_Quaylight_Platform_Core();

namespace {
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
    bool done = false;
    QString error;
    loader.addEventListener(MovieLoader::INIT, [&done](Event &) { done = true; });
    loader.addEventListener(MovieLoader::IO_ERROR, [&](Event &e) {
        done = true;
        error = static_cast<MovieErrorEvent &>(e).text();
    });
    loader.loadBytes(siteFile(path));
    if (!QTest::qWaitFor([&done] { return done; }, 5000) || !error.isEmpty()) {
        qWarning() << "cannot load" << path << error;
        return nullptr;
    }
    Movie *root = loader.rootMovie();
    if (root)
        root->setParentItem(scene.window()->contentItem());
    return root;
}

QPoint centreOf(QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}
} // namespace

class TestDemoMovies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void barShowsBalanceAndJackpots();
    void barButtonsRaiseTheirCommands_data();
    void barButtonsRaiseTheirCommands();
    void barHidesAButtonOutOfTheLayout();
    void winClipHasItsNamedParts();
};

void TestDemoMovies::initTestCase()
{
    QuickScene::registerTypes();
    qml_register_types_Quaylight_Platform_Core();
    qml_register_types_Quaylight_Lobby();
}

void TestDemoMovies::barShowsBalanceAndJackpots()
{
    QuickScene scene(960, 48);
    MovieLoader loader(&scene.movies());
    Movie *bar = loadInto(scene, loader, QStringLiteral("menu-bar.swf"));
    QVERIFY(bar);
    auto *events = bar->property("events").value<EventDispatcher *>();
    QVERIFY(events);

    // 1234.567 in the pool reaches the bar as 123456 cents.
    QVERIFY(QMetaObject::invokeMethod(bar, "setJackpot", Q_ARG(QVariant, 1.0), Q_ARG(QVariant, QStringLiteral("Mega")),
                                      Q_ARG(QVariant, 123456), Q_ARG(QVariant, true)));
    BalanceResponseEvent answer(*DecimalAmount::parse(u"987.65"), QStringLiteral("EUR"), true);
    events->dispatchEvent(answer);
    QCOMPARE(loader.findChild("balanceText")->property("text").toString(), QStringLiteral("EUR 987.65"));
    QCOMPARE(loader.findChild("jackpotAmount")->property("text").toString(), QStringLiteral("EUR 1,234.56"));
    scene.grab(QStringLiteral("demo-menubar"));

    // A failed answer keeps the last balance and says so.
    BalanceResponseEvent failed;
    events->dispatchEvent(failed);
    QCOMPARE(loader.findChild("balanceText")->property("text").toString(), QStringLiteral("EUR 987.65"));
    QCOMPARE(loader.findChild("noticeText")->property("text").toString(), QStringLiteral("BALANCE UNAVAILABLE"));

    // The same jackpot again replaces its amount instead of adding a row.
    QVERIFY(QMetaObject::invokeMethod(bar, "setJackpot", Q_ARG(QVariant, 1.0), Q_ARG(QVariant, QStringLiteral("Mega")),
                                      Q_ARG(QVariant, -250), Q_ARG(QVariant, true)));
    QCOMPARE(loader.findChild("jackpotAmount")->property("text").toString(), QStringLiteral("EUR -2.50"));
    scene.grab(QStringLiteral("demo-menubar-notice"));
}

void TestDemoMovies::barButtonsRaiseTheirCommands_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("command");
    QTest::newRow("credits or money") << "creditsDisplayModeButton" << "creditsDisplayMode";
    QTest::newRow("sound") << "muteButton" << "mute";
    QTest::newRow("stretch") << "stretchButton" << "stretch";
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
    for (const QString &type : {BarEvent::CREDITS_DISPLAY_MODE, BarEvent::MUTE, BarEvent::STRETCH, BarEvent::FULLSCREEN,
                                BarEvent::CLOSE, BarEvent::BAR_SHOW_HIDE, BarEvent::BALANCE})
        events->addEventListener(type, [&heard](Event &e) {
            QVERIFY(qobject_cast<BarEvent *>(&e));
            heard << e.type();
        });
    scene.grab();
    auto *item = bar->property(button.toLatin1()).value<QQuickItem *>();
    QVERIFY(item);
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
    const qreal before = games->x();
    account->setVisible(false);
    account->setProperty("includeInLayout", false);
    QTRY_VERIFY(games->x() < before);

    // The close button asks the predicate the launcher handed over first.
    auto *events = bar->property("events").value<EventDispatcher *>();
    int closes = 0;
    events->addEventListener(BarEvent::CLOSE, [&closes](Event &) { ++closes; });
    QJSValue no = scene.engine()->evaluate(QStringLiteral("(function () { return false })"));
    QVERIFY(QMetaObject::invokeMethod(bar, "start", Q_ARG(QVariant, QVariant::fromValue(no))));
    scene.grab();
    QQuickItem *close = nullptr;
    for (QQuickItem *item : bar->findChildren<QQuickItem *>())
        if (item->property("label").toString() == QLatin1String("CLOSE"))
            close = item;
    QVERIFY(close);
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, centreOf(close));
    QCOMPARE(closes, 0);
    QCOMPARE(loader.findChild("noticeText")->property("text").toString(), QStringLiteral("PLEASE WAIT"));
}

void TestDemoMovies::winClipHasItsNamedParts()
{
    QuickScene scene(640, 400);
    MovieLoader loader(&scene.movies());
    Movie *clip = loadInto(scene, loader, QStringLiteral("assets/jackpot-win.swf"));
    QVERIFY(clip);
    QCOMPARE(clip->width(), 640.0);
    QCOMPARE(clip->height(), 400.0);
    QVERIFY(loader.findChild("_jackpotAmountText"));
    QVERIFY(loader.findChild("_jackpotNameText"));
    auto *button = qobject_cast<QQuickItem *>(loader.findChild("_closeButton"));
    QVERIFY(button);
    // Up, over and down displays, each with its label as the second child.
    const QList<QQuickItem *> states = button->childItems();
    QVERIFY(states.size() >= 3);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(states.at(i)->childItems().size() >= 2);
        QVERIFY(states.at(i)->childItems().at(1)->property("text").isValid());
    }
    QSignalSpy clicked(button, SIGNAL(clicked()));
    loader.findChild("_jackpotNameText")->setProperty("text", QStringLiteral("Demo Jackpot"));
    loader.findChild("_jackpotAmountText")->setProperty("text", QStringLiteral("EUR 2,513.70"));
    scene.grab(QStringLiteral("demo-winclip"));
    QTest::mouseClick(scene.window(), Qt::LeftButton, {}, centreOf(button));
    QCOMPARE(clicked.count(), 1);
}

QTEST_MAIN(TestDemoMovies)
#include "tst_demomovies.moc"
