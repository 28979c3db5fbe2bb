/*
 * Tests the clips that ActiveContent::load() makes from a URL: pictures, movies and two kinds of
 * video. Picture and movie bytes come from a canned loader, video bytes from a local HTTP server,
 * and a fake player stands in for the real one in most video tests. initTestCase() installs the
 * shared engine, the routes and the loader class that the other tests rely on, and cleanup() takes
 * the player factory away again after each of them. Loads finish on the real event loop, while
 * many tests hold the clips' time on a virtual clock, so a test first waits for the load and then
 * advances the clock by hand.
 */
#include "QuickScene.h"

#include "media/ActiveContent.h"
#include "media/FlvContent.h"
#include "media/ImageContent.h"
#include "media/OldFashionFlvContent.h"
#include "media/PictureItem.h"
#include "media/SwfContent.h"
#include "media/VideoBackend.h"

#include "platform/TransferTimeout.h"
#include "platform/movies/Movie.h"
#include "platform/movies/MovieEngine.h"
#include "support/GameFiles.h"
#include "support/LogCapture.h"
#include "support/TestHttpServer.h"
#include "support/VirtualScheduler.h"

#include <QBuffer>
#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Kind = ActiveContent::Kind;

// The loader class the launcher would install: serves canned bytes by URL, counts its loads.
class CannedLoader : public BinaryLoader
{
public:
    // Static because the clips create their loaders themselves, out of the tests' reach. The key
    // is the whole URL as text, and a URL without an entry fails as not found.
    static inline QHash<QString, QByteArray> files;
    // Grows over the whole run, so a test compares it with the value it read beforehand.
    static inline int loads = 0;
    using BinaryLoader::BinaryLoader;
    void load(const QUrl &url) override
    {
        ++loads;
        const QString key = url.toString();
        // The answer is queued so that it comes after load() has returned, as a real download's
        // would. With this as the context object, Qt drops the call if the loader is deleted
        // first.
        QMetaObject::invokeMethod(this, [this, key] {
            if (files.contains(key))
                Q_EMIT complete(files.value(key));
            else
                Q_EMIT failed(QStringLiteral("not found"));
        }, Qt::QueuedConnection);
    }
    void cancel() override {}
};

// Records a clip's ready and complete signals.
struct ClipWatch
{
    // Counts only what is raised after it is made, so it is made right after load(), before the
    // event loop can deliver anything. The lambdas hold a plain pointer to the watch and stay
    // connected as long as the clip lives, so the clip must raise nothing once the watch is out of
    // scope.
    explicit ClipWatch(ActiveContent *clip)
    {
        QObject::connect(clip, &ActiveContent::ready, [this] { ++readies; });
        QObject::connect(clip, &ActiveContent::complete, [this] { ++completes; });
    }
    int readies = 0;
    int completes = 0;
};

// A player that does what the test says.
class FakeVideo : public VideoBackend
{
public:
    // The player made most recently. load() creates it through the factory, so a test copies this
    // pointer straight after load(), before the next clip replaces it. It turns null when the
    // player is deleted.
    static inline QPointer<FakeVideo> last;
    explicit FakeVideo(QObject *parent)
        : VideoBackend(parent)
    {
        last = this;
    }
    void setSourceData(const QByteArray &data, const QUrl &url) override
    {
        // Only the file name goes into the log, so the expected lists do not depend on the
        // server's port.
        log << QStringLiteral("source:") + url.fileName();
        bytes = data;
    }
    void play() override { log << QStringLiteral("play"); }
    void pause() override { log << QStringLiteral("pause"); }
    void stop() override { log << QStringLiteral("stop"); }
    void setLooping(bool looping) override { log << (looping ? QStringLiteral("loop") : QStringLiteral("once")); }
    QSize naturalSize() const override { return size; }
    // Plays the part of the real backend reporting a state. The tests read their counters right
    // after it, without waiting.
    void say(Status status) { Q_EMIT statusChanged(status); }
    QStringList log;
    QByteArray bytes;
    // Reported as the natural size. With a maxScale of 2, videoStates() expects 640 x 360 from it.
    QSize size{320, 180};
};

// Whether QT_MEDIA_BACKEND was set when the test started.
bool g_backendSetOutside = false;

// Sets just these two options and leaves the rest at their defaults; tests that need more change
// the returned copy.
ActiveContent::Options opts(bool looped = false, bool autoPlay = true)
{
    ActiveContent::Options o;
    o.looped = looped;
    o.autoPlay = autoPlay;
    return o;
}

} // namespace

// Qt Test runs initTestCase() once before the tests and cleanup() after every test function or
// data row, also after a failed one. A slot ending in _data fills the table for the test of the
// same name.
class tst_ActiveContent : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void kindByExtension_data();
    void kindByExtension();
    void unknownExtensionMakesNoClip();
    void pictureTiming_data();
    void pictureTiming();
    void pictureFailure();
    void pictureRect_data();
    void pictureRect();
    void movieScale_data();
    void movieScale();
    void movieLoadsScalesAndCompletes();
    void movieCleanupSilencesNestedTimelines();
    void videoStates();
    void streamVideoStates();
    void videoIsFetchedUnderTheTimeOut_data();
    void videoIsFetchedUnderTheTimeOut();
    void failureArrivesAfterTheFactory_data();
    void failureArrivesAfterTheFactory();
    void failedClipNeverBecomesReady();
    void scriptListenersHearClipEvents();
    void mediaBackendIsChosenByTheProgram();
    void realVideoPlaysToTheEnd();

private:
    // Clips outside any QML engine use this one; it reaches the canned host and the test server.
    std::unique_ptr<MovieEngine> m_movies;
    TestHttpServer m_server;
};

void tst_ActiveContent::initTestCase()
{
    QuickScene::registerTypes();
    m_movies = std::make_unique<MovieEngine>();
    // These two roots cover the canned host and the server's clips folder. The rows in
    // failureArrivesAfterTheFactory_data() with another host or a file URL lie outside them and
    // are expected to fail.
    m_movies->setNetworkRoots({QUrl(QStringLiteral("http://127.0.0.1:9/")), m_server.url(QStringLiteral("/clips/"))});
    ActiveContent::setDefaultMovieEngine(m_movies.get());
    m_server.route(QStringLiteral("/clips/intro.flv"), TestHttpServer::Reply::ok("FLV\x01 video bytes", "video/x-flv"));
    // This route accepts the request and then stays silent, which leaves the time-out as the only
    // way for the clip to end.
    m_server.route(QStringLiteral("/clips/silent.flv"), TestHttpServer::Reply::stall());
    // Installed once for the whole run, so every picture and movie load in the tests below goes
    // through CannedLoader.
    ActiveContent::setLoaderClass([](QObject *parent) -> BinaryLoader * { return new CannedLoader(parent); });
    CannedLoader::files.insert(QStringLiteral("http://127.0.0.1:9/intro.png"), pngBytes(Qt::red, {40, 20}));
    CannedLoader::files.insert(QStringLiteral("http://127.0.0.1:9/intro.swf"),
                               movieBundle(QStringLiteral("timeline.swf")));
    CannedLoader::files.insert(QStringLiteral("http://127.0.0.1:9/one.swf"), movieBundle(QStringLiteral("oneframe.swf")));
}

void tst_ActiveContent::cleanup()
{
    // The factory is static and would outlive its test. Left in place, it would hand a FakeVideo
    // to realVideoPlaysToTheEnd(), which needs the real player.
    VideoBackend::setFactory(nullptr);
}

void tst_ActiveContent::kindByExtension_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("oldFashion");
    QTest::addColumn<int>("kind");
    auto row = [](const char *url, bool old, Kind kind) {
        QTest::newRow(url) << QString::fromUtf8(url) << old << int(kind);
    };
    row("http://127.0.0.1:9/a/intro.png", false, Kind::Image);
    row("intro.gif", false, Kind::Image);
    row("intro.jpg", false, Kind::Image);
    row("intro.swf", false, Kind::Swf);
    row("intro.flv", false, Kind::Flv);
    // The old-fashion flag matters for flv alone: the same name gives another kind here, while the
    // png in the next row stays a picture.
    row("intro.flv", true, Kind::OldFashionFlv);
    row("intro.png", true, Kind::Image);
    // A cosmetic clip must not fail the game over capitals or a version query.
    row("http://127.0.0.1:9/INTRO.PNG", false, Kind::Image);
    row("http://127.0.0.1:9/intro.swf?v=12", false, Kind::Swf);
    row("http://127.0.0.1:9/intro.Flv#t=3", false, Kind::Flv);
    // The extension has to end the last part of the path. A name without one, a .png followed by a
    // further path part, and the unlisted spelling .jpeg all give None.
    row("http://127.0.0.1:9/intro", false, Kind::None);
    row("http://127.0.0.1:9/intro.png/more", false, Kind::None);
    row("intro.jpeg", false, Kind::None);
    row("", false, Kind::None);
}

void tst_ActiveContent::kindByExtension()
{
    QFETCH(QString, url);
    QFETCH(bool, oldFashion);
    QFETCH(int, kind);
    QCOMPARE(int(ActiveContent::kindFor(url, oldFashion)), kind);
}

void tst_ActiveContent::unknownExtensionMakesNoClip()
{
    QString error;
    // An unknown extension is the one failure reported at once, by a null result and the error
    // text. The failures in failureArrivesAfterTheFactory() still yield a clip and come later as a
    // complete event.
    QVERIFY(!ActiveContent::load(QStringLiteral("http://127.0.0.1:9/intro.txt"), opts(), nullptr, &error));
    QCOMPARE(error, QStringLiteral("Unrecognized format specified!"));
}

void tst_ActiveContent::pictureTiming_data()
{
    QTest::addColumn<bool>("looped");
    QTest::addColumn<QList<int>>("plays");       // extra play() calls at these times (ms)
    QTest::addColumn<QList<int>>("completions"); // completions counted at 100 ms steps up to 1200
    // Each list has 13 counts, for 0, 100, ... 1200 ms after the clip became ready. The first 1
    // sits at index 5, so the completion falls at 500 ms.
    QTest::newRow("plays 500 ms") << false << QList<int>{} << QList<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    QTest::newRow("looped never completes") << true << QList<int>{} << QList<int>(13, 0);
    // The play() at 300 ms neither moves the end to 800 ms nor adds a second completion there.
    QTest::newRow("second play 300 ms later: one completion at 500")
        << false << QList<int>{300} << QList<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
}

void tst_ActiveContent::pictureTiming()
{
    QFETCH(bool, looped);
    QFETCH(QList<int>, plays);
    QFETCH(QList<int>, completions);
    // Created before the clip, so that the clip's timing runs on this clock from the beginning.
    ScopedVirtualScheduler clock;
    QString error;
    std::unique_ptr<ActiveContent> clip(
        ActiveContent::load(QStringLiteral("http://127.0.0.1:9/intro.png"), opts(looped), nullptr, &error));
    QVERIFY(qobject_cast<ImageContent *>(clip.get()));
    clip->setSize({200, 100});
    ClipWatch watch(clip.get());
    // Waiting here runs the real event loop, which delivers the queued bytes, but leaves the
    // virtual clock where it is. The 500 ms therefore start at t = 0 of the loop below.
    QTRY_COMPARE(watch.readies, 1); // autoPlay: played first, then ready
    QCOMPARE(clip->maxWidth(), 40.0);
    QList<int> seen{watch.completes};
    for (int t = 100; t <= 1200; t += 100) {
        // The clock moves first, then play() is called, then the count is taken, so a play at 300
        // ms shows up in the entry for 300 ms.
        clock->advance(100);
        if (plays.contains(t))
            clip->play();
        seen << watch.completes;
    }
    QCOMPARE(seen, completions);
    QCOMPARE(clip->isCompleted(), !looped);
    QVERIFY(!clip->isError());
}

void tst_ActiveContent::pictureFailure()
{
    ScopedVirtualScheduler clock;
    QString error;
    std::unique_ptr<ActiveContent> clip(
        ActiveContent::load(QStringLiteral("http://127.0.0.1:9/missing.png"), opts(), nullptr, &error));
    ClipWatch watch(clip.get());
    // The failed load raises the first completion by itself, with no clock movement. A failed
    // picture counts as completed as well, so whoever waits for the clip can go on.
    QTRY_COMPARE(watch.completes, 1);
    QVERIFY(clip->isError() && clip->isCompleted());
    QCOMPARE(watch.readies, 0);
    clip->play(); // at once, and once more 500 ms later
    QCOMPARE(watch.completes, 2);
    // 499 ms and then 1 ms pin the delayed completion to exactly 500 ms after play().
    clock->advance(499);
    QCOMPARE(watch.completes, 2);
    clock->advance(1);
    QCOMPARE(watch.completes, 3);
    // Once cleaned up, the clip must stay silent however much time follows; the count remains 3
    // over another 1000 ms.
    clip->cleanup();
    clock->advance(1000);
    QCOMPARE(watch.completes, 3);
}

void tst_ActiveContent::pictureRect_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("valign");
    QTest::addColumn<QRectF>("rect");
    // A 100 x 50 picture in a 300 x 300 clip.
    QTest::newRow("stretch fills") << int(PictureItem::Mode::Stretch) << "top" << QRectF(0, 0, 300, 300);
    // Fit takes the smaller of 300 / 100 = 3 and 300 / 50 = 6. The picture becomes 300 x 150, and
    // the 150 px left over are split into 75 above and below, although valign says top.
    QTest::newRow("fit letterboxes, centred") << int(PictureItem::Mode::Fit) << "top" << QRectF(0, 75, 300, 150);
    // Natural keeps 100 x 50 and centres it across: (300 - 100) / 2 = 100. Only y follows valign:
    // 0 at the top, (300 - 50) / 2 = 125 in the middle, 300 - 50 = 250 at the bottom.
    QTest::newRow("natural at top") << int(PictureItem::Mode::Natural) << "top" << QRectF(100, 0, 100, 50);
    QTest::newRow("natural in the middle") << int(PictureItem::Mode::Natural) << "middle" << QRectF(100, 125, 100, 50);
    QTest::newRow("natural at the bottom") << int(PictureItem::Mode::Natural) << "bottom" << QRectF(100, 250, 100, 50);
}

void tst_ActiveContent::pictureRect()
{
    QFETCH(int, mode);
    QFETCH(QString, valign);
    QFETCH(QRectF, rect);
    QCOMPARE(PictureItem::pictureRect({300, 300}, {100, 50}, PictureItem::Mode(mode), valign), rect);
}

void tst_ActiveContent::movieScale_data()
{
    QTest::addColumn<QSizeF>("clip");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<qreal>("factor");
    // Fit takes the smaller ratio: 400 / 800 = 0.5 against 600 / 600 = 1. For the 1600 x 600 clip
    // it is 1 against 2.
    QTest::newRow("800x600 in 400x600, fit") << QSizeF(400, 600) << false << 0.5;
    // With stretch the height alone decides: 600 / 600 = 1 here, and 300 / 600 = 0.5 in the last
    // row, where the width would give 2.
    QTest::newRow("800x600 in 400x600, stretch keeps the height") << QSizeF(400, 600) << true << 1.0;
    QTest::newRow("800x600 in 1600x600, fit uses the height") << QSizeF(1600, 600) << false << 1.0;
    QTest::newRow("800x600 in 1600x300, stretch") << QSizeF(1600, 300) << true << 0.5;
}

void tst_ActiveContent::movieScale()
{
    QFETCH(QSizeF, clip);
    QFETCH(bool, stretch);
    QFETCH(qreal, factor);
    QCOMPARE(SwfContent::scaleFactor(clip, {800, 600}, stretch), factor);
}

void tst_ActiveContent::movieLoadsScalesAndCompletes()
{
    ScopedVirtualScheduler clock;
    QuickScene scene(400, 600);
    // A clip inside a scene uses the scene's own engine instead of the shared one, so the canned
    // host has to be allowed here too, before load().
    scene.movies().setNetworkRoots({QUrl(QStringLiteral("http://127.0.0.1:9/"))});
    auto *host = scene.create("Item { width: 400; height: 600 }");
    ActiveContent::Options fit = opts();
    fit.stretch = false;
    fit.valign = QStringLiteral("middle");
    const int loadsBefore = CannedLoader::loads;
    QString error;
    auto *clip = qobject_cast<SwfContent *>(
        ActiveContent::load(QStringLiteral("http://127.0.0.1:9/intro.swf"), fit, host, &error));
    QVERIFY(clip);
    clip->setSize({400, 600});
    ClipWatch watch(clip);
    // Both the bytes and the movie built from them arrive through the event loop, so the geometry
    // below can be checked only after ready.
    QTRY_COMPARE(watch.readies, 1);
    QCOMPARE(CannedLoader::loads, loadsBefore + 1); // fetched through the loader class
    QCOMPARE(clip->holder()->scale(), 0.5);
    // At scale 0.5 the 800 x 600 movie covers 400 x 300, which leaves (600 - 300) / 2 = 150 px
    // above it.
    QCOMPARE(clip->holder()->position(), QPointF(0, 150)); // centred vertically
    // The maximum width is that of the unscaled movie, not the 400 px it takes up here.
    QCOMPARE(clip->maxWidth(), 800.0);
    auto *movie = qobject_cast<Movie *>(clip->rootMovieClip());
    QVERIFY(movie && movie->isPlaying());
    // For 400 x 300 both ratios are 0.5, so the scale stays. For 200 x 600 the width decides: 200
    // / 800 = 0.25.
    clip->setSize({400, 300}); // rescale follows resizes
    QCOMPARE(clip->holder()->scale(), 0.5);
    clip->setSize({200, 600});
    QCOMPARE(clip->holder()->scale(), 0.25);
    // A frame lasts 40 ms and the first one shows at 0 ms, so the third is reached at 80 ms. The
    // movie then stops on it.
    clock->advance(80); // three frames at 25 fps: the last one completes the clip
    QCOMPARE(watch.completes, 1);
    QVERIFY(!movie->isPlaying());
    // Ten more frame times must not complete the clip again.
    clock->advance(400);
    QCOMPARE(watch.completes, 1);

    // A one-frame movie completes on the first frame watched after play().
    auto *one = ActiveContent::load(QStringLiteral("http://127.0.0.1:9/one.swf"), opts(false, false), host, &error);
    ClipWatch oneWatch(one);
    QTRY_COMPARE(oneWatch.readies, 1);
    // Without autoPlay the movie is ready but idle. Standing on its last frame, which is also its
    // first, does not count as an end until play() is called.
    QCOMPARE(oneWatch.completes, 0);
    one->play();
    // 50 ms is longer than one 40 ms frame, so at least one frame is watched after play().
    clock->advance(50);
    QCOMPARE(oneWatch.completes, 1);

    // A looped movie runs on.
    auto *looped = ActiveContent::load(QStringLiteral("http://127.0.0.1:9/intro.swf"), opts(true), host, &error);
    ClipWatch loopWatch(looped);
    QTRY_COMPARE(loopWatch.readies, 1);
    // 2000 ms is 50 frame times, many rounds of a three-frame movie, and none of them may raise a
    // completion.
    clock->advance(2000);
    QCOMPARE(loopWatch.completes, 0);
    scene.grab(QStringLiteral("activecontent-swf"));
}

void tst_ActiveContent::movieCleanupSilencesNestedTimelines()
{
    QuickScene scene;
    scene.movies().setNetworkRoots({QUrl(QStringLiteral("http://127.0.0.1:9/"))});
    auto *host = scene.create("Item { width: 400; height: 300 }");
    QString error;
    auto *clip = qobject_cast<SwfContent *>(
        ActiveContent::load(QStringLiteral("http://127.0.0.1:9/intro.swf"), opts(), host, &error));
    ClipWatch watch(clip);
    QTRY_COMPARE(watch.readies, 1);
    // Guarded pointers, because cleanup() gives the movie up and the test goes on to watch it
    // disappear.
    QPointer<Movie> root = qobject_cast<Movie *>(clip->rootMovieClip());
    QPointer<Movie> nested = root->findChild<Movie *>(QStringLiteral("nested"));
    QPointer<Movie> deep = root->findChild<Movie *>(QStringLiteral("deepNested"));
    QVERIFY(nested->isPlaying() && deep->isPlaying());
    // cleanup() must stop and mute every level of the movie at once, since the checks below run
    // without returning to the event loop. The clip also lets go of its root immediately, but the
    // movie object itself is destroyed later, which is why only that check waits.
    clip->cleanup();
    QVERIFY(!root->isPlaying() && !nested->isPlaying() && !deep->isPlaying());
    QCOMPARE(root->soundVolume(), 0.0);
    QCOMPARE(deep->soundVolume(), 0.0);
    QVERIFY(!clip->rootMovieClip());
    QTRY_VERIFY(root.isNull());
    QVERIFY(clip->childItems().isEmpty());
}

void tst_ActiveContent::videoStates()
{
    // Has to be set before load(), because the clip makes its player while it is being created.
    VideoBackend::setFactory([](QObject *parent) { return new FakeVideo(parent); });
    QString error;
    ActiveContent::Options o = opts(false);
    // Allows up to twice the natural size: the fake's 320 x 180 becomes 640 x 360 once it plays.
    o.maxScale = 2;
    std::unique_ptr<ActiveContent> clip(
        ActiveContent::load(m_server.url(QStringLiteral("/clips/intro.flv")).toString(), o, nullptr, &error));
    QVERIFY(qobject_cast<FlvContent *>(clip.get()));
    QPointer<FakeVideo> video = FakeVideo::last;
    ClipWatch watch(clip.get());
    QCOMPARE(clip->maxWidth(), 1.0); // one pixel until it plays
    QCOMPARE(clip->maxHeight(), 1.0);
    // The player gets the fetched bytes, then plays by itself.
    QTRY_COMPARE(video->log,
                 QStringList({QStringLiteral("once"), QStringLiteral("source:intro.flv"), QStringLiteral("play")}));
    QCOMPARE(video->bytes, QByteArray("FLV\x01 video bytes"));
    // Ready raises the ready signal but leaves the size at one pixel. Only Playing opens the clip
    // to its scaled size.
    video->say(VideoBackend::Status::Ready);
    QCOMPARE(watch.readies, 1);
    QCOMPARE(clip->maxWidth(), 1.0);
    video->say(VideoBackend::Status::Playing);
    QCOMPARE(clip->maxWidth(), 640.0);
    QCOMPARE(clip->maxHeight(), 360.0);
    video->say(VideoBackend::Status::Ended);
    QCOMPARE(watch.completes, 1);
    QVERIFY(!clip->isError());

    std::unique_ptr<ActiveContent> looped(
        ActiveContent::load(m_server.url(QStringLiteral("/clips/intro.flv")).toString(), opts(true), nullptr, &error));
    ClipWatch loopWatch(looped.get());
    QPointer<FakeVideo> loopVideo = FakeVideo::last;
    QTRY_VERIFY(loopVideo->log.contains(QLatin1String("source:intro.flv")));
    // An Ended from a looped clip's player is no completion. An error is one even when looped,
    // because nothing more will play.
    loopVideo->say(VideoBackend::Status::Ended);
    QCOMPARE(loopWatch.completes, 0);
    loopVideo->say(VideoBackend::Status::NotFound);
    QCOMPARE(loopWatch.completes, 1);
    QVERIFY(looped->isError());
    QCOMPARE(loopWatch.readies, 0);

    // Without autoPlay, a play() that comes before the bytes plays them when they arrive.
    std::unique_ptr<ActiveContent> later(ActiveContent::load(
        m_server.url(QStringLiteral("/clips/intro.flv")).toString(), opts(false, false), nullptr, &error));
    // Taken anew after each load(), since the static pointer now refers to this clip's player.
    QPointer<FakeVideo> laterVideo = FakeVideo::last;
    // The bytes cannot have arrived yet, as the event loop has not run. The clip remembers the
    // request, and the log must show play after source and just once.
    later->play();
    QTRY_COMPARE(laterVideo->log,
                 QStringList({QStringLiteral("once"), QStringLiteral("source:intro.flv"), QStringLiteral("play")}));
}

void tst_ActiveContent::streamVideoStates()
{
    VideoBackend::setFactory([](QObject *parent) { return new FakeVideo(parent); });
    QString error;
    ActiveContent::Options o = opts(true);
    o.oldFashionFlv = true;
    o.rescale = false;
    o.valign = QStringLiteral("bottom");
    std::unique_ptr<ActiveContent> clip(
        ActiveContent::load(m_server.url(QStringLiteral("/clips/intro.flv")).toString(), o, nullptr, &error));
    // The holder and surface checked below belong to this kind, so the test needs the concrete
    // type as well as the base pointer.
    auto *stream = qobject_cast<OldFashionFlvContent *>(clip.get());
    QVERIFY(stream);
    clip->setSize({640, 480});
    FakeVideo *video = FakeVideo::last;
    // This kind never tells the player to loop or play once; the log starts with stop instead. It
    // repeats by itself when the player reports Ended.
    QTRY_COMPARE(video->log,
                 QStringList({QStringLiteral("stop"), QStringLiteral("source:intro.flv"), QStringLiteral("play")}));
    ClipWatch watch(clip.get());
    // Here the stream's metadata makes the clip ready, not a Ready status. Its 320 x 240 differs
    // from the fake's natural 320 x 180, so the sizes below show that the signal's value is the
    // one used.
    Q_EMIT video->metaDataReady(QSize(320, 240)); // without rescale the stream's own size
    QCOMPARE(watch.readies, 1);
    QCOMPARE(stream->holder()->size(), QSizeF(320, 240));
    QCOMPARE(stream->surface()->size(), QSizeF(320, 240));
    // Centred across and set on the bottom edge: (640 - 320) / 2 = 160 and 480 - 240 = 240.
    QCOMPARE(stream->holder()->position(), QPointF(160, 240));
    video->log.clear();
    video->say(VideoBackend::Status::Ended); // looped: from the start again, no completion
    QCOMPARE(video->log, QStringList({QStringLiteral("stop"), QStringLiteral("play")}));
    QCOMPARE(watch.completes, 0);
    video->log.clear();
    // A new play() hands the source over again, unlike the repeat after Ended, which gives only
    // stop and play. The clip's stop() reaches the player as pause.
    clip->play(); // every play() restarts the stream
    clip->stop();
    QCOMPARE(video->log, QStringList({QStringLiteral("stop"), QStringLiteral("source:intro.flv"),
                                      QStringLiteral("play"), QStringLiteral("pause")}));
    // Looping does not hold back a failure: bad media completes the clip and marks it as an error.
    video->say(VideoBackend::Status::InvalidMedia);
    QCOMPARE(watch.completes, 1);
    QVERIFY(clip->isError());
}

void tst_ActiveContent::videoIsFetchedUnderTheTimeOut_data()
{
    QTest::addColumn<bool>("oldFashion");
    QTest::addColumn<bool>("productionPlayer");
    QTest::newRow("video") << false << false;
    QTest::newRow("stream-fed video") << true << false;
    // This row leaves the factory unset, so the clip gets the real player while the time-out is
    // still driven by the virtual clock.
    QTest::newRow("video on the media player") << false << true;
}

void tst_ActiveContent::videoIsFetchedUnderTheTimeOut()
{
    QFETCH(bool, oldFashion);
    QFETCH(bool, productionPlayer);
    if (!productionPlayer)
        VideoBackend::setFactory([](QObject *parent) { return new FakeVideo(parent); });
    // Forgets the player of an earlier row or test, so the checks below cannot look at a stale
    // one.
    FakeVideo::last = nullptr;
    ScopedVirtualScheduler clock;
    ActiveContent::Options o = opts();
    o.oldFashionFlv = oldFashion;
    QString error;
    // Every line at every level: the clip's query (a session, say) is in none of them.
    LogCapture log;
    // Switches on every logging category, also those silent by default, so the check on the query
    // covers them too. The guard restores the rules even when a failed check leaves the function
    // early.
    QLoggingCategory::setFilterRules(QStringLiteral("*=true"));
    const auto restoreRules = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    // A server that takes the request and never answers.
    std::unique_ptr<ActiveContent> clip(ActiveContent::load(m_server.url(QStringLiteral("/clips/silent.flv")).toString()
                                                                + QStringLiteral("?session=STALLMARK"),
                                                            o, nullptr, &error));
    QVERIFY(clip);
    ClipWatch watch(clip.get());
    // The clock may move only after the request has reached the server; the time-out is then known
    // to hit a transfer under way.
    QTRY_VERIFY(m_server.hasRequest(QStringLiteral("/clips/silent.flv")));
    if (!productionPlayer)
        QVERIFY(!FakeVideo::last->log.join(QLatin1Char(','))
                     .contains(QLatin1String("source:"))); // the player never sees the URL
    // Stops 1 ms short of the limit. Events are processed before the count is read, so a
    // completion already queued would be seen. The next single millisecond must bring the failure.
    clock->advance(TransferTimeout::milliseconds() - 1);
    QCoreApplication::processEvents();
    QCOMPARE(watch.completes, 0);
    clock->advance(1);
    QTRY_COMPARE(watch.completes, 1);
    QVERIFY(clip->isError() && clip->isCompleted());
    QCOMPARE(watch.readies, 0);
    // Destroys the clip before the log is read, so that anything it logs on its way out is
    // searched as well.
    clip.reset();
    // The file name has to be there: it proves the clip did log something, without which the
    // absence of the query would say nothing.
    QVERIFY2(log.text().contains(QLatin1String("silent.flv")), qPrintable(log.text()));
    QVERIFY2(!log.text().contains(QLatin1String("STALLMARK")), qPrintable(log.text()));
}

void tst_ActiveContent::failureArrivesAfterTheFactory_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("oldFashion");
    QTest::addColumn<bool>("withEngine");
    // No route exists for this path, so the server itself refuses the two missing videos. The
    // missing picture and movie fail in CannedLoader.
    const QString missing = m_server.url(QStringLiteral("/clips/missing")).toString();
    QTest::newRow("missing video") << missing + QStringLiteral(".flv") << false << true;
    QTest::newRow("missing stream-fed video") << missing + QStringLiteral(".flv") << true << true;
    QTest::newRow("missing picture") << "http://127.0.0.1:9/missing.png" << false << true;
    QTest::newRow("missing movie") << "http://127.0.0.1:9/missing.swf" << false << true;
    QTest::newRow("video on another host") << "http://elsewhere.test/intro.flv" << false << true;
    QTest::newRow("movie on another host") << "http://elsewhere.test/intro.swf" << false << true;
    QTest::newRow("picture on another host") << "http://elsewhere.test/intro.png" << false << true;
    QTest::newRow("local video") << "file:///etc/intro.flv" << false << true;
    QTest::newRow("local movie") << "file:///etc/intro.swf" << false << true;
    QTest::newRow("video without an engine") << missing + QStringLiteral(".flv") << false << false;
    QTest::newRow("movie without an engine") << "http://127.0.0.1:9/intro.swf" << false << false;
}

void tst_ActiveContent::failureArrivesAfterTheFactory()
{
    QFETCH(QString, url);
    QFETCH(bool, oldFashion);
    QFETCH(bool, withEngine);
    VideoBackend::setFactory([](QObject *parent) { return new FakeVideo(parent); });
    // With no parent item and no default engine, the clip has no engine to load through. The guard
    // below puts the shared one back on every way out, or later tests would run without it.
    if (!withEngine)
        ActiveContent::setDefaultMovieEngine(nullptr);
    auto restore = qScopeGuard([this] { ActiveContent::setDefaultMovieEngine(m_movies.get()); });
    ActiveContent::Options o = opts();
    o.oldFashionFlv = oldFashion;
    QString error;
    std::unique_ptr<ActiveContent> clip(ActiveContent::load(url, o, nullptr, &error));
    QVERIFY(clip);
    // The factory has returned and nothing is decided yet: a listener attached now hears the outcome.
    QVERIFY(!clip->isError() && !clip->isCompleted());
    int completes = 0;
    int readies = 0;
    // QCOMPARE returns from the lambda when the target is wrong, so such an event is not counted
    // and the wait below fails too.
    clip->events()->addEventListener(ActiveContent::COMPLETE_EVENT, [&](Event &e) {
        QCOMPARE(e.target(), clip.get());
        ++completes;
    });
    clip->events()->addEventListener(ActiveContent::READY_EVENT, [&](Event &) { ++readies; });
    QTRY_COMPARE(completes, 1);
    QVERIFY(clip->isError());
    QCOMPARE(readies, 0);
}

void tst_ActiveContent::failedClipNeverBecomesReady()
{
    VideoBackend::setFactory([](QObject *parent) { return new FakeVideo(parent); });
    QString error;
    std::unique_ptr<ActiveContent> clip(
        ActiveContent::load(m_server.url(QStringLiteral("/clips/intro.flv")).toString(), opts(), nullptr, &error));
    ClipWatch watch(clip.get());
    QPointer<FakeVideo> video = FakeVideo::last;
    QTRY_VERIFY(video->log.contains(QLatin1String("source:intro.flv")));
    // The order is the point: the error comes first and the late Ready must then be ignored,
    // leaving one completion and no ready.
    video->say(VideoBackend::Status::InvalidMedia);
    video->say(VideoBackend::Status::Ready); // the backend's late "loaded"
    QCOMPARE(watch.completes, 1);
    QCOMPARE(watch.readies, 0);

    ActiveContent::Options stream = opts();
    stream.oldFashionFlv = true;
    std::unique_ptr<ActiveContent> old(
        ActiveContent::load(m_server.url(QStringLiteral("/clips/intro.flv")).toString(), stream, nullptr, &error));
    ClipWatch oldWatch(old.get());
    QPointer<FakeVideo> oldVideo = FakeVideo::last;
    QTRY_VERIFY(oldVideo->log.contains(QLatin1String("source:intro.flv")));
    oldVideo->say(VideoBackend::Status::NotFound);
    // The same for the stream-fed kind, where the metadata is what would otherwise make the clip
    // ready.
    Q_EMIT oldVideo->metaDataReady(QSize(320, 240));
    QCOMPARE(oldWatch.completes, 1);
    QCOMPARE(oldWatch.readies, 0);

    // A cleaned-up clip raises nothing more.
    std::unique_ptr<ActiveContent> gone(
        ActiveContent::load(m_server.url(QStringLiteral("/clips/intro.flv")).toString(), opts(), nullptr, &error));
    ClipWatch goneWatch(gone.get());
    QPointer<FakeVideo> goneVideo = FakeVideo::last;
    // Called before the event loop has run, so the bytes are still on their way. The player must
    // not have received them, whether it still exists or is already gone.
    gone->cleanup();
    QVERIFY(goneVideo.isNull() || !goneVideo->log.contains(QLatin1String("source:intro.flv")));
    QCOMPARE(goneWatch.completes + goneWatch.readies, 0);
}

void tst_ActiveContent::scriptListenersHearClipEvents()
{
    ScopedVirtualScheduler clock;
    QuickScene scene;
    scene.movies().setNetworkRoots({QUrl(QStringLiteral("http://127.0.0.1:9/"))});
    // The QML item collects the events as text, which shows their order, their type names and
    // whether the target is the clip in a single comparison.
    auto *host = scene.create(R"(Item {
        property string heard: ""
        function listen(clip) {
            clip.addEventListener("READY", function(e) { heard += e.type + ";" })
            clip.addEventListener("complete", function(e) { heard += e.type + (e.target === clip ? "@clip" : "") + ";" })
        }
    })");
    QVERIFY2(host, qPrintable(scene.lastError()));
    QString error;
    auto *clip = ActiveContent::load(QStringLiteral("http://127.0.0.1:9/intro.png"), opts(), host, &error);
    // An untyped parameter of a QML function is a QVariant to invokeMethod, so the clip is wrapped
    // in one. The listeners are attached before the event loop runs and therefore miss nothing.
    QVERIFY(QMetaObject::invokeMethod(host, "listen", Q_ARG(QVariant, QVariant::fromValue<QObject *>(clip))));
    // The exact text also shows that no completion has come while the virtual clock stands still.
    QTRY_COMPARE(host->property("heard").toString(), QStringLiteral("READY;"));
    clock->advance(500);
    QCOMPARE(host->property("heard").toString(), QStringLiteral("READY;complete@clip;"));
}

void tst_ActiveContent::mediaBackendIsChosenByTheProgram()
{
    if (g_backendSetOutside)
        QSKIP("QT_MEDIA_BACKEND is set by the environment; the program leaves that choice alone");
    // Looks through all plug-in folders for a multimedia file with ffmpeg in its name; without one
    // the expected choice could not be made.
    bool haveFfmpeg = false;
    for (const QString &dir : QCoreApplication::libraryPaths())
        haveFfmpeg |=
            !QDir(dir + QStringLiteral("/multimedia")).entryList({QStringLiteral("*ffmpeg*")}, QDir::Files).isEmpty();
    if (!haveFfmpeg)
        QSKIP("no ffmpeg media plug-in here");
    // Nothing in this test sets the variable: the production code chooses, before its first player.
    QCOMPARE(VideoBackend::chooseMediaBackend(), QStringLiteral("ffmpeg"));
    // The choice has to end up in the environment variable, because that is where Qt Multimedia
    // looks when it starts its backend.
    QCOMPARE(qgetenv("QT_MEDIA_BACKEND"), QByteArray("ffmpeg"));
}

void tst_ActiveContent::realVideoPlaysToTheEnd()
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        QSKIP("ffmpeg is not installed");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("intro.flv"));
    QProcess make;
    // Makes one second of silent test video, 160 x 120 at 25 frames per second. The size is
    // checked again below, and the short length keeps the wait for the end small.
    make.start(ffmpeg,
               {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                QStringLiteral("-i"), QStringLiteral("testsrc=size=160x120:rate=25:duration=1"), QStringLiteral("-c:v"),
                QStringLiteral("flv1"), QStringLiteral("-an"), QStringLiteral("-y"), path});
    QVERIFY(make.waitForFinished(30000));
    QCOMPARE(make.exitCode(), 0);

    QuickScene scene(320, 240);
    scene.movies().setLocalRoots({dir.path()}); // a clip in the cache
    auto *host = scene.create("Item { width: 320; height: 240 }");
    QString error;
    auto *clip = ActiveContent::load(QUrl::fromLocalFile(path).toString(), opts(), host, &error);
    QVERIFY(qobject_cast<FlvContent *>(clip));
    clip->setSize({320, 240});
    ClipWatch watch(clip);
    // An error ends the wait too, so a broken player is reported at once instead of after ten
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(watch.readies == 1 || clip->isError(), 10000);
    QVERIFY(!clip->isError());
    QTRY_VERIFY_WITH_TIMEOUT(clip->maxWidth() == 160, 10000); // playing: its natural size
    // Waits for a decoded frame, because playing alone does not mean there is a picture to grab
    // yet.
    QTRY_VERIFY_WITH_TIMEOUT(!static_cast<FlvContent *>(clip)->surface()->frame().isNull(), 10000);
    scene.grab(QStringLiteral("activecontent-video"));
    QTRY_COMPARE_WITH_TIMEOUT(watch.completes, 1, 15000);
    QVERIFY(!clip->isError());
    // Silences the first clip before the second one plays the same file in the same scene.
    clip->cleanup();

    // The stream-fed kind on the same file: ready with its size, then complete.
    ActiveContent::Options stream = opts();
    stream.oldFashionFlv = true;
    stream.rescale = false;
    auto *old = qobject_cast<OldFashionFlvContent *>(ActiveContent::load(QUrl::fromLocalFile(path).toString(), stream, host, &error));
    QVERIFY(old);
    ClipWatch oldWatch(old);
    QTRY_VERIFY_WITH_TIMEOUT(oldWatch.readies == 1 || old->isError(), 10000);
    QVERIFY(!old->isError());
    // Without rescale the holder takes the stream's own size, which is the one given to ffmpeg
    // above.
    QCOMPARE(old->holder()->size(), QSizeF(160, 120));
    QTRY_COMPARE_WITH_TIMEOUT(oldWatch.completes, 1, 15000);
    QVERIFY(!old->isError());
    old->cleanup();
}

int main(int argc, char **argv)
{
    // Read before any test runs. chooseMediaBackend() sets the variable itself, and afterwards its
    // value could not be told from one set by the environment.
    g_backendSetOutside = !qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND");
    QGuiApplication app(argc, argv);
    tst_ActiveContent test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_activecontent.moc"
