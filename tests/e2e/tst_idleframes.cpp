// A game left alone costs nothing: once the demo game is in place in the
// application's own window and nothing moves, the window renders no frame.
// Frames are counted with the window's own afterRendering signal over the
// stretch of a fixture timer; only a change on screen may render one.
#include "DemoSite.h"

#include "lobby/launcher/Launcher.h"
#include "resources/Decryptor.h"
#include "shell/Quaylight.h"
#include "shell/ShellRuntime.h"
#include "platform/AppStorage.h"

#include "support/FakeRuntimeFacts.h"
#include "support/RuntimeDir.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {
class QuietRuntime final : public ShellRuntime
{
public:
    void openUrl(const QUrl &, const QString &) override {}
    void setKeepAwake(bool) override {}
    void exit(int) override {}
    void armExitWatchdog(int, int) override {}
};

// The frames a window renders, counted as they are drawn.
struct FrameCounter
{
    explicit FrameCounter(QQuickWindow *window)
    {
        QObject::connect(window, &QQuickWindow::afterRendering, &guard, [this] { ++frames; }, Qt::DirectConnection);
    }
    QObject guard;
    std::atomic<int> frames{0};
};

// Runs the event loop until a timer of the test's own fires.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
} // namespace

class TestIdleFrames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void anIdleGameRendersNoFrame();
};

void TestIdleFrames::initTestCase()
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void TestIdleFrames::anIdleGameRendersNoFrame()
{
    QTemporaryDir dir;
    usePrivateRuntimeDir(dir.filePath(QStringLiteral("run")));
    ScopedAppStorage storage(dir.filePath(QStringLiteral("storage")));
    FakeRuntimeFacts facts;
    facts.versionText = QStringLiteral("LNX 6,4");
    Decryptor::ScopedPhrase phrase(QStringLiteral(QL_DEMO_PHRASE));

    DemoSite site;
    QVERIFY(site.files.port() != 0);

    QuietRuntime runtime;
    Quaylight app(&runtime);
    app.onInvoke({site.link()});
    app.onAppComplete();
    QQuickWindow *window = app.window();
    QVERIFY(window);

    // In place: the game shows the server's balance, the bar is started and
    // has drawn it, the loading screen is gone.
    QObject *slot = nullptr;
    QVERIFY2(QTest::qWaitFor([&] {
        slot = app.launcher() ? app.launcher()->findChild<QObject *>(QStringLiteral("demoSlot")) : nullptr;
        return slot && slot->property("balanceText").toString() == QLatin1String("1000.00");
    }, 60000), "the demo game never came on stage");
    Launcher *launcher = app.launcher();
    QVERIFY(QTest::qWaitFor([&] {
        QObject *bar = launcher->menuBarObj();
        return bar && bar->property("started").toBool() && bar->property("balanceText").toString() == QLatin1String("1000.00");
    }, 30000));
    // What follows the start on its own: the bar hides itself after a while.
    runFor(3000);

    FrameCounter counter(window);
    window->grabWindow().save(qEnvironmentVariable("QL_TEST_ARTIFACTS", QDir::tempPath()) + QStringLiteral("/idle-game.png"));
    const int grabbed = counter.frames; // the picture above, drawn on request
    runFor(3000);
    QCOMPARE(counter.frames - grabbed, 0);

    // Something that does change the screen is drawn: the frames were not
    // merely unseen.
    site.game.credit(QStringLiteral("5.00"));
    QTRY_COMPARE_WITH_TIMEOUT(slot->property("balanceText").toString(), QStringLiteral("1005.00"), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(counter.frames - grabbed > 0, 10000);
}

QTEST_MAIN(TestIdleFrames)
#include "tst_idleframes.moc"
