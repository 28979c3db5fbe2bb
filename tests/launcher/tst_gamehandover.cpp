// The game's launch on its own: the URL the loader is given for each kind
// of content path, games location and loader; one launch per session and
// none after its end; a load that fails on a refused port ending the
// session with the loader's payload kept beyond the loader; and the game
// in place drawn at once, without the platform's wait for more changes
// (which this program sets to an hour).

#include "support/HeldPlatformUpdates.h"
#include "support/RefusedPort.h"

#include "config/MvUrlUtils.h"
#include "lobby/container/GameContainer.h"
#include "lobby/launcher/GameHandOver.h"
#include "lobby/launcher/GameSettingsBinding.h"
#include "platform/SoundSystem.h"
#include "resources/GameResourceLoaderBase.h"
#include "utils/ErrorEvent.h"
#include "utils/LaunchKeys.h"
#include "utils/ResourceManager.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {

// A ready-made loader, as a host hands one in; it may work from a cache.
class ReadyLoader : public GameResourceLoaderBase
{
public:
    ReadyLoader(const QString &root, bool cache)
        : GameResourceLoaderBase(root, QString(), QString())
        , m_cache(cache)
    {
    }
    bool isCache() const override { return m_cache; }

private:
    bool m_cache;
};

// One hand-over with its launch values, and the log of what its hooks heard.
struct Bench
{
    explicit Bench(QVariantMap values)
        : params(std::move(values))
        , settings(nullptr, nullptr, &sound)
        , handOver(&host, &resources)
    {
        settings.create(nullptr);
        handOver.setSettings(&settings);
        GameHandOver::Hooks hooks;
        hooks.param = [this](const QString &name) { return params.value(name); };
        hooks.busy = [this](bool on) { log << QStringLiteral("busy %1").arg(on); };
        hooks.loadFailed = [this](const QVariant &payload) {
            this->payload = qobject_cast<ErrorEvent *>(payload.value<QObject *>());
            log << QStringLiteral("loadFailed");
        };
        hooks.failSession = [this](const QString &title, const QString &) { log << QStringLiteral("fail ") + title; };
        hooks.handedOver = [this] { log << QStringLiteral("handedOver"); };
        handOver.setHooks(std::move(hooks));
    }

    QVariantMap params;
    SilentSoundSystem sound;
    ResourceManager resources;
    QQuickItem host;
    GameSettingsBinding settings;
    GameHandOver handOver;
    QStringList log;
    QPointer<ErrorEvent> payload;
};

QString refusedRoot()
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(refusedPort());
}

} // namespace

class TestGameHandOver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { MvUrlUtils::unsetRootUrl(); }
    void gameUrl_data();
    void gameUrl();
    void launchesOnceAndNeverAfterTheEnd();
    void failedLoadEndsTheSession();
    void gameInPlaceIsDrawnAtOnce();
};

void TestGameHandOver::gameUrl_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QVariant>("gamesLocation"); // invalid: not given
    QTest::addColumn<bool>("cache");
    QTest::addColumn<QString>("expected"); // after the root URL, when it starts with "/"

    QTest::newRow("first _ only") << "slots_big_win" << QVariant() << false << "/games/slots/big_win";
    QTest::newRow("no _") << "demo" << QVariant() << false << "/games/demo";
    QTest::newRow("location null") << "slots_one" << QVariant::fromValue(nullptr) << false << "/games/slots/one";
    QTest::newRow("location relative") << "slots_one_a" << QVariant(QStringLiteral("cdn/lib")) << false
                                       << "/cdn/lib/slots/one_a";
    QTest::newRow("location absolute") << "slots_one" << QVariant(QStringLiteral("http://127.0.0.1:9/lib")) << false
                                       << "http://127.0.0.1:9/lib/slots/one";
    QTest::newRow("cache: the path itself")
        << "slots_one_a" << QVariant(QStringLiteral("cdn")) << true << "slots/one_a";
}

void TestGameHandOver::gameUrl()
{
    QFETCH(QString, content);
    QFETCH(QVariant, gamesLocation);
    QFETCH(bool, cache);
    QFETCH(QString, expected);
    const QString root = refusedRoot();
    MvUrlUtils::setRootUrl(root);
    auto *loader = new ReadyLoader(root, cache);
    QVariantMap values{{LaunchKeys::GameResLoader, QVariant::fromValue<QObject *>(loader)}};
    if (gamesLocation.isValid())
        values.insert(LaunchKeys::GamesLocation, gamesLocation);
    Bench bench(values);
    bench.handOver.launchGame(content);
    QCOMPARE(bench.handOver.phase(), GameHandOver::Phase::Loading);
    QCOMPARE(bench.handOver.loader(), loader);
    const QString url = expected.startsWith(QLatin1Char('/')) ? root + expected.mid(1) : expected;
    QCOMPARE(loader->gameUrl(), url);
    // The container goes into the host item when there is no group.
    QVERIFY(bench.handOver.container());
    QCOMPARE(bench.handOver.container()->parentItem(), &bench.host);
    bench.handOver.release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete loader;
}

void TestGameHandOver::launchesOnceAndNeverAfterTheEnd()
{
    const QString root = refusedRoot();
    MvUrlUtils::setRootUrl(root);
    auto *loader = new ReadyLoader(root, true);
    Bench bench({{LaunchKeys::GameResLoader, QVariant::fromValue<QObject *>(loader)}});
    bench.handOver.launchGame(QStringLiteral("slots_one"));
    GameContainer *first = bench.handOver.container();
    bench.handOver.launchGame(QStringLiteral("slots_two"));
    QCOMPARE(bench.handOver.container(), first);
    QCOMPARE(loader->gameUrl(), QStringLiteral("slots/one"));
    bench.handOver.release();
    QCOMPARE(bench.handOver.phase(), GameHandOver::Phase::Released);
    QCOMPARE(bench.handOver.container(), nullptr);
    QCOMPARE(bench.handOver.loader(), nullptr);

    // Ended before it launched: nothing is built.
    Bench ended({});
    ended.handOver.release();
    ended.handOver.launchGame(QStringLiteral("slots_one"));
    QCOMPARE(ended.handOver.container(), nullptr);
    QCOMPARE(ended.handOver.loader(), nullptr);
    QCOMPARE(ended.handOver.phase(), GameHandOver::Phase::Released);
    QVERIFY(ended.log.isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete loader;
}

void TestGameHandOver::failedLoadEndsTheSession()
{
    MvUrlUtils::setRootUrl(refusedRoot());
    Bench bench({});
    bench.handOver.launchGame(QStringLiteral("slots_one"));
    QVERIFY(bench.handOver.loader());
    QTRY_VERIFY_WITH_TIMEOUT(bench.log.contains(QLatin1String("loadFailed")), 20000);
    QCOMPARE(bench.log, (QStringList{QStringLiteral("busy 0"), QStringLiteral("loadFailed"),
                                     QStringLiteral("fail GAME_LOAD_FAILED_TITLE")}));
    // The host keeps the payload after the loader has gone.
    QVERIFY(bench.payload);
    bench.handOver.release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(bench.payload);
    QVERIFY(!bench.log.contains(QLatin1String("handedOver")));
}

void TestGameHandOver::gameInPlaceIsDrawnAtOnce()
{
    Bench bench({});
    QQuickWindow window;
    window.resize(320, 240);
    bench.host.setParentItem(window.contentItem());
    bench.host.setSize(QSizeF(320, 240));
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_COMPARE(swapped.count(), 1); // the exposure's own frame

    // The game's own set-up call, with the game now on the stage.
    auto *game = new QQuickItem(&bench.host);
    game->setSize(QSizeF(100, 100));
    QVERIFY(bench.handOver.onGameInitialized(QVariant()).value<QObject *>());
    QTRY_COMPARE(swapped.count(), 2);
    bench.host.setParentItem(nullptr);
}

QL_TEST_MAIN_WITH_HELD_UPDATES(TestGameHandOver)

#include "tst_gamehandover.moc"
