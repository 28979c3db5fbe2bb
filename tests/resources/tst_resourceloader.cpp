/*
 * Runs a game resource loader through complete loads without a network: downloads are scripted
 * objects that a test answers by hand, and a scripted host stands in for the movie player. A
 * typical test builds a Harness, calls load(), answers game.xml first because the modules become
 * known from it, then finishes the remaining files and lets queued movie loads report. The harness
 * records events, progress and the failure payload, and the test compares these with the expected
 * sequence. The list of started downloads and the downloader factory are static, so they are reset
 * around tests and two harnesses alive together share them. Platform, decryption phrase and size
 * limit are likewise set from outside the loader, before the load that depends on them.
 */
#include "ScriptedGame.h"

#include "platform/ProgressEvent.h"
#include "resources/Decryptor.h"
#include "resources/GameResourceLoader.h"
#include "resources/GameResourceLoaderEvent.h"
#include "resources/ResourceLimits.h"
#include "resources/TypeRegistry.h"
#include "support/FakeRuntimeFacts.h"
#include "support/GameFiles.h"
#include "utils/ErrorEvent.h"

#include <QtTest>

#include <QThreadPool>

#include <cmath>
#include <memory>
#include <vector>

namespace {
// Root ends in a slash and Game does not. Expected paths follow from the two: the main movie is
// resolved from Root (/flex-frontend/main.swf), modules from the Game folder
// (/games/slots/fruit/m1.bin).
const QString Root = QStringLiteral("http://srv:8080/");
const QString Game = QStringLiteral("http://srv:8080/games/slots/fruit");

// rootAttributes is pasted into the opening tag, so "main='main.swf'" yields <game
// main='main.swf'>. With the default it leaves "<game >", which is still well-formed XML.
QByteArray description(const QByteArray &modules, const QByteArray &rootAttributes = {})
{
    return "<game " + rootAttributes + "><modules>" + modules + "</modules></game>";
}

// Values go between single quotes without escaping, so a name or url must not contain a quote, an
// ampersand or a less-than sign. swf("t0", "t0.swf", "extractTypes") gives <swf name='t0'
// url='t0.swf' mode='extractTypes'/>; with a null mode the attribute is left out altogether.
QByteArray swf(const char *name, const char *url, const char *mode = nullptr)
{
    QByteArray s = QByteArray("<swf name='") + name + "' url='" + url + "'";
    if (mode)
        s += QByteArray(" mode='") + mode + "'";
    return s + "/>";
}

// One loader under test with everything it raised.
struct Harness
{
    // limit is the number of modules that may download side by side, not counting the main movie.
    // An empty mainSwf leaves the choice of the main movie to the description.
    explicit Harness(int limit = 3, const QString &mainSwf = QString())
        : loader(Root, mainSwf, Game, QString(), limit)
    {
        // Downloads of an earlier harness would otherwise still be in the static list, and
        // file("a.bin") could match one of those.
        ScriptedLoader::started().clear();
        // The factory has to be in place before load(), since downloaders are created from then
        // on.
        GameResourceLoaderBase::setLoaderClass(ScriptedLoader::factory());
        loader.setMovieHost(&host);
        // The listeners capture this, so a Harness must stay at one address for as long as its
        // loader lives.
        for (const QString &type : {GameResourceLoaderEvent::LOAD_XML_COMPLETED,
                                    GameResourceLoaderEvent::LOAD_COMPLETED, GameResourceLoaderEvent::LOAD_FAILED}) {
            loader.addEventListener(type, [this](Event &e) {
                events << e.type();
                if (e.type() == GameResourceLoaderEvent::LOAD_FAILED) {
                    // The payload travels as a QObject pointer inside a variant. The cast gives
                    // null for a missing or foreign object, and the marker text then shows up in
                    // the failed comparison instead of a crash.
                    auto *error = qobject_cast<ErrorEvent *>(
                        static_cast<GameResourceLoaderEvent &>(e).extra().value<QObject *>());
                    failure = error ? error->text() : QStringLiteral("<no payload>");
                    failureType = error ? error->type() : QString();
                }
            });
        }
        // Progress is kept apart from events, so tests can compare the event sequence exactly
        // without knowing how often progress is raised.
        loader.addEventListener(ProgressEvent::PROGRESS,
                                [this](Event &e) { progress << static_cast<ProgressEvent &>(e).bytesLoaded(); });
    }
    // An empty factory takes the scripted one out again; it is class-wide and would otherwise
    // outlast this harness.
    ~Harness() { GameResourceLoaderBase::setLoaderClass({}); }

    // Returns null when no started download matches the tail. Tests use that to tell "not
    // requested yet" from "requested".
    ScriptedLoader *file(const QString &tail) const { return ScriptedLoader::find(tail); }
    void finish(const QString &tail, const QByteArray &bytes, qint64 total = -1)
    {
        ScriptedLoader *l = file(tail);
        // QVERIFY2 returns from this helper alone. The failure is recorded, but the calling test
        // carries on with its next statement.
        QVERIFY2(l, qPrintable(QStringLiteral("not started: ") + tail));
        l->finish(bytes, total);
    }
    // Lets queued movie loads report.
    void settle()
    {
        // The second pass gives a turn to anything that handlers of the first one queue.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Declared before the loader, which is handed its address: members are destroyed in reverse
    // order, so the host outlives the loader.
    ScriptedMovieHost host;
    GameResourceLoader loader;
    QStringList events;
    // Percentages from 0 to 100, although the event calls the figure bytesLoaded.
    QList<double> progress;
    // Text and type of the latest failure; both stay empty while no failure has been raised.
    QString failure;
    QString failureType;
};
} // namespace

// Qt Test runs the private slots in declaration order and repeats a slot for each row of its _data
// partner. The class has no fields: every test builds its own loader and puts back the static
// settings it changed.
class TestResourceLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void queueOrderAndLimit();
    void baseClassLimitIsOne();
    void versionedUrls();
    void modulesDictionary();
    void moduleNameClashesWithExtension_data();
    void moduleNameClashesWithExtension();
    void progressStaysInRange_data();
    void progressStaysInRange();
    void iosCountsNoMainMovie();
    void progressSurvivesDeletedDownloaders();
    void failureEndsTheLoadOnce_data();
    void failureEndsTheLoadOnce();
    void typeRegistry_data();
    void typeRegistry();
    void registryId_data();
    void registryId();
    void registryFailureWithAnotherModuleInFlight();
    void descriptionListenerChangesTheList();
    void encryptedFilesUseTheirFolderPhrase();
    void decryptionRoad_data();
    void decryptionRoad();
    void cleanUpKeepsWhatTheGameHolds();
    void largeFilesDecryptOffTheLoop_data();
    void largeFilesDecryptOffTheLoop();
    void lateDecryptionAfterCleanUpIsIgnored();
    void oversizedFilesFailTheLoad_data();
    void oversizedFilesFailTheLoad();
    void listenerFailsTheLoad_data();
    void listenerFailsTheLoad();
    void errorStepIsOverridable();
};

// With limit 3 the main movie has a slot of its own until its bytes arrive; after that its slot
// also serves modules. Traced: game.xml, main, m1, m2 and m3 are started, main's end starts m4,
// and m2's end starts m5.
void TestResourceLoader::queueOrderAndLimit()
{
    Harness h;
    h.loader.load();
    // Until the description arrives nothing else can be requested, because it names the files.
    QCOMPARE(ScriptedLoader::startedPaths(), QStringList{QStringLiteral("/games/slots/fruit/game.xml?v=0")});
    h.finish(QStringLiteral("game.xml"), description(swf("m1", "m1.bin") + swf("m2", "m2.bin") + swf("m3", "m3.bin")
                                                         + swf("m4", "m4.bin") + swf("m5", "m5.bin"),
                                                     "main='main.swf'"));
    QCOMPARE(h.events, QStringList{GameResourceLoaderEvent::LOAD_XML_COMPLETED});
    // Five modules plus the main movie.
    QCOMPARE(h.loader.modulesNum(), 6);
    // Three modules beside the main movie, in document order.
    QCOMPARE(ScriptedLoader::startedPaths().mid(1), (QStringList{QStringLiteral("/flex-frontend/main.swf?v=0"),
                                                                 QStringLiteral("/games/slots/fruit/m1.bin?v=0"),
                                                                 QStringLiteral("/games/slots/fruit/m2.bin?v=0"),
                                                                 QStringLiteral("/games/slots/fruit/m3.bin?v=0")}));
    // The main movie's slot frees one more although no module has finished.
    h.finish(QStringLiteral("main.swf"), "main movie");
    // game.xml, main, m1, m2, m3 and now m4.
    QCOMPARE(ScriptedLoader::started().size(), 6);
    QVERIFY(h.file(QStringLiteral("m4.bin")));
    // Finishing out of order is deliberate: any finished module, not just the oldest, must let the
    // next one in the queue start.
    h.finish(QStringLiteral("m2.bin"), "two");
    QVERIFY(h.file(QStringLiteral("m5.bin")));
    for (const char *m : {"m1.bin", "m3.bin", "m4.bin", "m5.bin"})
        h.finish(QString::fromUtf8(m), m);
    QCOMPARE(h.events.size(), 1); // the main movie is still loading
    // Having the bytes of the main movie is not enough. The host reports the loaded movie through
    // the event queue, and completion waits for that report.
    h.settle();
    QCOMPARE(h.events,
             (QStringList{GameResourceLoaderEvent::LOAD_XML_COMPLETED, GameResourceLoaderEvent::LOAD_COMPLETED}));
    QCOMPARE(h.loader.gameApplication(), h.host.movies.first().data());
    QCOMPARE(h.progress.last(), 100.0);
}

// The harness holds a GameResourceLoader built with an explicit limit, so the setup is repeated
// here by hand for the base class, whose constructor is given none.
void TestResourceLoader::baseClassLimitIsOne()
{
    ScriptedLoader::started().clear();
    GameResourceLoaderBase::setLoaderClass(ScriptedLoader::factory());
    ScriptedMovieHost host;
    GameResourceLoaderBase loader(Root, QString(), Game);
    loader.setMovieHost(&host);
    loader.load();
    ScriptedLoader::find(QStringLiteral("game.xml"))
        ->finish(description(swf("a", "a.bin") + swf("b", "b.bin") + swf("c", "c.bin")));
    // One module beside the main movie is what shows that the limit is 1; b and c wait.
    QCOMPARE(ScriptedLoader::started().size(), 3); // description, main, a
    ScriptedLoader::find(QStringLiteral("main.swf"))->finish("m");
    QCOMPARE(ScriptedLoader::started().size(), 4); // b: two downloads at once at most
    QVERIFY(ScriptedLoader::find(QStringLiteral("b.bin")));
    QVERIFY(!ScriptedLoader::find(QStringLiteral("c.bin")));
    GameResourceLoaderBase::setLoaderClass({});
}

// Every request carries the version parameter v=0. It is added with a question mark, or with an
// ampersand when the url already has a query.
void TestResourceLoader::versionedUrls()
{
    Harness h(3, QStringLiteral("flex-frontend/custom.swf"));
    h.loader.setGamesLocation(QStringLiteral("https://127.0.0.1:9/games/"));
    h.loader.load();
    h.finish(
        QStringLiteral("game.xml"),
        description(swf("abs", "https://127.0.0.1:9/pack/a.bin?x=1") + swf("rel", "sub/b.bin"), "main='ignored.swf'"));
    const QStringList paths = ScriptedLoader::startedPaths();
    QCOMPARE(paths.at(1), QStringLiteral("/flex-frontend/custom.swf?v=0")); // the launch parameter wins
    // Index 0 is the description and index 1 the main movie, so modules begin at 2. The existing
    // x=1 is kept and v=0 is appended after it.
    QCOMPARE(ScriptedLoader::started().at(2)->url().toString(),
             QStringLiteral("https://127.0.0.1:9/pack/a.bin?x=1&v=0"));
    // A relative url is resolved against the game folder on srv, not against the games location
    // set above.
    QCOMPARE(ScriptedLoader::started().at(3)->url().toString(),
             QStringLiteral("http://srv:8080/games/slots/fruit/sub/b.bin?v=0"));
}

// Covers how arrived modules are filed: under their name at the top level, and again under their
// name in a map keyed by file extension. An .xml module is parsed into the extra configuration
// instead.
void TestResourceLoader::modulesDictionary()
{
    Harness h;
    h.loader.load();
    QVERIFY(h.loader.getModules().toMap().isEmpty());
    // The url "conf.XML " has capitals and a trailing blank on purpose: its extension is kept
    // literally, so it is filed as bytes under "XML " and not parsed as configuration.
    h.finish(QStringLiteral("game.xml"),
             description(swf("paytable", "paytable.bin") + swf("sounds", "snd.mp3") + swf("conf", "conf.XML ")
                         + swf("extra-config", "extra.xml") + swf("paytable", "paytable2.bin")));
    // Five entries are listed, yet the number is 4, so modulesNum() must not be taken for the
    // length of the list plus one.
    QCOMPARE(h.loader.modulesNum(), 4); // three counted modules and the main movie
    h.finish(QStringLiteral("main.swf"), "m");
    h.finish(QStringLiteral("paytable.bin"), "first");
    h.finish(QStringLiteral("snd.mp3"), "sound");
    h.finish(QStringLiteral("conf.XML "), "<c/>");
    h.finish(QStringLiteral("extra.xml"), "<extra><tickets show='true'/></extra>");
    h.finish(QStringLiteral("paytable2.bin"), "second");
    h.settle();
    QCOMPARE(h.events.last(), GameResourceLoaderEvent::LOAD_COMPLETED);

    const QVariantMap modules = h.loader.getModules().toMap();
    QCOMPARE(modules.value(QStringLiteral("paytable")).toByteArray(), QByteArray("second")); // the later arrival wins
    // The second paytable replaces the first in the extension map as well, so both ways of looking
    // it up agree.
    QCOMPARE(modules.value(QStringLiteral("bin")).toMap().value(QStringLiteral("paytable")).toByteArray(),
             QByteArray("second"));
    QCOMPARE(modules.value(QStringLiteral("mp3")).toMap().value(QStringLiteral("sounds")).toByteArray(),
             QByteArray("sound"));
    QCOMPARE(modules.value(QStringLiteral("XML ")).toMap().value(QStringLiteral("conf")).toByteArray(),
             QByteArray("<c/>"));
    // extra.xml leaves no entry among the modules. Its elements become nested maps, extra, then
    // tickets, then show, and the attribute text "true" arrives as a boolean.
    QVERIFY(!modules.contains(QLatin1String("extra-config")));
    QCOMPARE(h.loader.extraGameConfig()
                 .toMap()
                 .value(QStringLiteral("extra"))
                 .toMap()
                 .value(QStringLiteral("tickets"))
                 .toMap()
                 .value(QStringLiteral("show")),
             QVariant(true));
}

// Names and extensions share the top level of the modules dictionary, so a single key can be asked
// to hold both a module's bytes and an extension's map. These rows build that collision from each
// side.
void TestResourceLoader::moduleNameClashesWithExtension_data()
{
    QTest::addColumn<QByteArray>("modules"); // arrive in document order
    QTest::addColumn<QString>("clash");
    // a.bin needs "bin" for its own bytes and also for the map of bin files.
    QTest::newRow("name is its own extension") << swf("bin", "a.bin") << "bin";
    // The first module creates the map "png"; the second then wants the same key for its bytes.
    QTest::newRow("name is an earlier module's extension") << swf("a", "a.png") + swf("png", "b.dat") << "png";
    // The reverse order: "dat" already holds the bytes of the first module when b.dat needs it to
    // be a map.
    QTest::newRow("extension is an earlier module's name") << swf("dat", "a.bin") + swf("b", "b.dat") << "dat";
    // Keys are case-sensitive, so "PNG" (a name) and "png" (an extension) can stand side by side.
    QTest::newRow("case differs: no clash") << swf("PNG", "a.png") + swf("b", "b.png") << "";
}

void TestResourceLoader::moduleNameClashesWithExtension()
{
    QFETCH(QByteArray, modules);
    QFETCH(QString, clash);
    Harness h;
    h.loader.load();
    h.finish(QStringLiteral("game.xml"), description(modules));
    h.finish(QStringLiteral("main.swf"), "m");
    // Walking the parsed description keeps the arrivals in document order, on which the rows
    // depend. A clash ends the load, so later downloads may be cancelled and are skipped.
    for (const GameDescription::Module &m : h.loader.description().modules()) {
        if (ScriptedLoader *l = h.file(m.url); l && !l->isCancelled())
            l->finish(m.name.toUtf8());
    }
    h.settle();
    if (clash.isEmpty()) {
        QCOMPARE(h.events.last(), GameResourceLoaderEvent::LOAD_COMPLETED);
        // The png map holds the two modules named PNG and b.
        QCOMPARE(h.loader.getModules().toMap().value(QStringLiteral("png")).toMap().size(), 2);
        return;
    }
    QCOMPARE(h.events.count(GameResourceLoaderEvent::LOAD_FAILED), 1);
    QVERIFY(!h.events.contains(GameResourceLoaderEvent::LOAD_COMPLETED));
    QVERIFY2(h.failure.contains(QStringLiteral("\"%1\"").arg(clash)), qPrintable(h.failure));
}

// The rows aim at the places where a percentage can go wrong: a zero total, more bytes than
// announced, and lists in which no module counts.
void TestResourceLoader::progressStaysInRange_data()
{
    QTest::addColumn<QByteArray>("modules");
    QTest::addColumn<qint64>("total");
    QTest::newRow("no modules") << QByteArray() << qint64(10);
    QTest::newRow("unknown sizes") << swf("a", "a.bin") + swf("b", "b.bin") << qint64(0);
    // The main movie first reports 5 bytes of 2, a raw 250 percent, and later delivers 20.
    QTest::newRow("more loaded than announced") << swf("a", "a.bin") << qint64(2);
    QTest::newRow("only xml modules") << swf("x", "x.xml") << qint64(10);
}

// With an IOS version text the main movie is left out of the count. With no modules either the
// count is 0, which the percentage must survive without dividing by it.
void TestResourceLoader::iosCountsNoMainMovie()
{
    FakeRuntimeFacts facts;
    // Set before the harness is built, so the loader sees this platform from the start.
    facts.versionText = QStringLiteral("IOS 6,4,2,0");
    Harness h;
    h.loader.load();
    h.finish(QStringLiteral("game.xml"), description(QByteArray()));
    QCOMPARE(h.loader.modulesNum(), 0);
    h.finish(QStringLiteral("main.swf"), "movie");
    h.settle();
    QCOMPARE(h.events.last(), GameResourceLoaderEvent::LOAD_COMPLETED);
    QVERIFY(!h.progress.isEmpty());
    for (double p : std::as_const(h.progress))
        QCOMPARE(p, 0.0); // nothing counts, so nothing shows
}

namespace {
// A downloader whose storage is handed out again at once, as the allocator
// of a running program often does: a new one gets a deleted one's address.
class RecycledLoader : public ScriptedLoader
{
public:
    using ScriptedLoader::ScriptedLoader;
    // The block freed last is handed out first, so the next downloader created gets the address of
    // the one deleted just before. A reused block is assumed to be large enough, which holds
    // because RecycledLoader is the one type created through it.
    static void *operator new(std::size_t size)
    {
        if (pool().empty())
            return ::operator new(size);
        void *storage = pool().back();
        pool().pop_back();
        return storage;
    }
    // The block goes to the pool, not the heap. The virtual destructor of QObject makes sure this
    // operator is chosen even when the object is deleted through a base pointer.
    static void operator delete(void *storage) { pool().push_back(storage); }

private:
    // The storage left over when the program ends goes back to the heap.
    struct Pool : std::vector<void *>
    {
        ~Pool()
        {
            for (void *storage : *this)
                ::operator delete(storage);
        }
    };
    static Pool &pool()
    {
        // Created on first use and destroyed at program exit, when the blocks still in it are
        // freed.
        static Pool storage;
        return storage;
    }
};
} // namespace

void TestResourceLoader::progressSurvivesDeletedDownloaders()
{
    // As in a running event loop, every finished downloader is deleted
    // before the next completes.
    Harness h;
    // Replaces the factory installed by the harness, before load(), so the description and the
    // main movie come from recycled storage too. The harness destructor takes it out again.
    GameResourceLoaderBase::setLoaderClass(
        [](QObject *parent) -> BinaryLoader * { return new RecycledLoader(parent); });
    h.loader.load();
    QByteArray list;
    for (int i = 0; i < 12; ++i)
        list += swf(qPrintable(QStringLiteral("m%1").arg(i)), qPrintable(QStringLiteral("m%1.bin").arg(i)));
    h.finish(QStringLiteral("game.xml"), description(list));
    // Twelve modules and the main movie.
    QCOMPARE(h.loader.modulesNum(), 13);
    h.finish(QStringLiteral("main.swf"), "main");
    for (int i = 0; i < 12; ++i) {
        // Processing events by hand, without a running event loop, does not carry out
        // deleteLater(), so the deletions are sent explicitly. They free the addresses which the
        // next downloads then reuse.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScriptedLoader *module = h.file(QStringLiteral("m%1.bin").arg(i));
        QVERIFY(module);
        // Half-way progress followed by the end, for each module. If progress were remembered by
        // address alone, a new download could be mistaken for a finished one with the same
        // address, and the final figure would miss 100.
        module->report(50, 100);
        module->finish(QByteArray(100, 'x'));
    }
    h.settle();
    QCOMPARE(h.events.last(), GameResourceLoaderEvent::LOAD_COMPLETED);
    QCOMPARE(h.progress.last(), 100.0);
}

// The main movie reports first and finishes last, so the figure is computed while its part is
// still open and the modules complete around it.
void TestResourceLoader::progressStaysInRange()
{
    QFETCH(QByteArray, modules);
    QFETCH(qint64, total);
    Harness h;
    h.loader.load();
    h.finish(QStringLiteral("game.xml"), description(modules));
    ScriptedLoader *main = h.file(QStringLiteral("main.swf"));
    main->report(5, total);
    for (const auto &loader : ScriptedLoader::started()) {
        // Entries of the started list can be null once their downloader is gone, hence the first
        // test. In the xml row x.xml receives twenty letters x, which is not XML, and the load is
        // still expected to complete.
        if (loader && !loader->url().path().endsWith(QLatin1String("game.xml")) && loader != main)
            loader->finish(QByteArray(20, 'x'), total);
    }
    main->finish(QByteArray(20, 'x'), total);
    h.settle();
    QCOMPARE(h.events.last(), GameResourceLoaderEvent::LOAD_COMPLETED);
    for (double p : std::as_const(h.progress))
        QVERIFY2(!std::isnan(p) && p >= 0 && p <= 100, qPrintable(QString::number(p)));
}

// Each row describes one way for a load to end early, with the error type and part of the text
// expected. The securityError rows show that a module url must match the game's scheme, host and
// port together.
void TestResourceLoader::failureEndsTheLoadOnce_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("failing"); // file whose download fails ("" none)
    QTest::addColumn<QByteArray>("mainBytes");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");
    const QByteArray two = description(swf("a", "a.bin") + swf("b", "b.bin"));
    QTest::newRow("module download fails") << two << "a.bin" << QByteArray("m") << "ioError"
                                           << "HTTP status 404";
    // The scripted host answers the bytes "fail" with a load error, so here the download succeeds
    // and the movie does not.
    QTest::newRow("main movie does not load") << two << "" << QByteArray("fail") << "ioError"
                                              << "root document failed";
    QTest::newRow("description is not XML") << QByteArray("<game><modules>") << "" << QByteArray() << "ioError"
                                            << "not XML";
    // Listed after an ordinary module, so the bad url has to be noticed although the entry before
    // it is acceptable.
    QTest::newRow("description names a local file")
        << description(swf("a", "a.bin") + swf("p", "file:///etc/passwd")) << "" << QByteArray("m") << "securityError"
        << "http(s) only";
    QTest::newRow("description names app storage")
        << description(swf("p", "app-storage:/config.xml")) << "" << QByteArray("m") << "securityError"
        << "http(s) only";
    // Same scheme and host; 8081 instead of 8080 is enough to be refused.
    QTest::newRow("description names another port")
        << description(swf("a", "a.bin") + swf("p", "http://srv:8081/p.bin")) << "" << QByteArray("m")
        << "securityError"
        << "outside";
    // Only the scheme differs from the game's address; the type-extracting mode makes no
    // exception.
    QTest::newRow("description names another scheme of its host")
        << description(swf("p", "https://srv:8080/p.swf", "extractTypes")) << "" << QByteArray("m") << "securityError"
        << "outside";
    QTest::newRow("description names another host")
        << description(swf("p", "http://other:8080/p.bin")) << "" << QByteArray("m") << "securityError"
        << "outside";
}

void TestResourceLoader::failureEndsTheLoadOnce()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, failing);
    QFETCH(QByteArray, mainBytes);
    QFETCH(QString, type);
    QFETCH(QString, text);
    Harness h;
    h.loader.load();
    h.finish(QStringLiteral("game.xml"), xml);
    if (!failing.isEmpty())
        h.file(failing)->fail(QStringLiteral("Download failed: HTTP status 404"));
    // The main movie may never have been requested, or may be cancelled already, depending on
    // where the row fails.
    if (!mainBytes.isEmpty() && h.file(QStringLiteral("main.swf"))
        && !h.file(QStringLiteral("main.swf"))->isCancelled())
        h.finish(QStringLiteral("main.swf"), mainBytes);
    h.settle();
    QCOMPARE(h.events.count(GameResourceLoaderEvent::LOAD_FAILED), 1);
    QCOMPARE(h.failureType, type);
    QVERIFY2(h.failure.contains(text), qPrintable(h.failure));
    // Nothing in flight is heard from any more, and nothing local was asked for.
    for (const auto &loader : ScriptedLoader::started()) {
        // Every url that was requested is checked, which shows that a refused address was turned
        // down before a download began and not afterwards.
        QVERIFY(!loader || loader->url().scheme().startsWith(QLatin1String("http")));
        if (loader) {
            // Late results are pushed into each remaining download on purpose: neither a success
            // nor an error may raise a second event.
            loader->finish("late");
            loader->fail(QStringLiteral("late error"));
        }
    }
    h.settle();
    QCOMPARE(h.events.count(GameResourceLoaderEvent::LOAD_FAILED), 1);
    QVERIFY(!h.events.contains(GameResourceLoaderEvent::LOAD_COMPLETED));
    // After a failure the dictionary is an invalid variant, not an empty map.
    QVERIFY(!h.loader.getModules().isValid());
}

// The bytes are a small script for the movie host: "types:" lists the names a module defines, and
// ";registry:" adds a registry class that names the types to take.
void TestResourceLoader::typeRegistry_data()
{
    QTest::addColumn<QList<QByteArray>>("modules"); // bytes of each type module
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("error");
    auto row = [](const char *name, QList<QByteArray> modules, QStringList keys, const QString &error) {
        QTest::newRow(name) << modules << keys << error;
    };
    // Keys are given in sorted order, because the test compares them with a sorted list.
    row("plain names", {"types:Reel,Symbol"}, {QStringLiteral("Reel"), QStringLiteral("Symbol")}, {});
    // The part before the first dollar sign is joined to each later part: Snd$Win$Lose gives
    // SndWin and SndLose, both leading to the same class.
    row("dollar names give joined keys", {"types:Snd$Win$Lose"}, {QStringLiteral("SndLose"), QStringLiteral("SndWin")},
        {});
    // slots_fruit_t0 is the registry id of /games/slots/fruit/t0.swf. When that class exists its
    // list decides, so Other is left out although the module defines it.
    row("registry class lists the names", {"types:Reel,Other;registry:slots_fruit_t0=Reel"}, {QStringLiteral("Reel")},
        {});
    // The name appears twice, yet it is no duplicate: something that is not a class does not block
    // a later entry of the same name.
    row("non-class does not block", {"types:iface,iface"}, {QStringLiteral("iface")}, {});
    // A$B is joined to AB, which the plain name has already taken.
    row("dollar name beside its joined key", {"types:AB,A$B"}, {},
        QStringLiteral("Duplicate found! type: ABalready loaded!"));
    // Duplicates are checked across the modules of a load, not just inside one.
    row("same type in two modules", {"types:Reel", "types:Reel"}, {},
        QStringLiteral("Duplicate found! type: Reelalready loaded!"));
    row("name does not resolve", {"types:missingOne"}, {}, QStringLiteral("missingOne is not defined"));
    row("not a module", {"garbage"}, {}, QStringLiteral("Error #2124: Loaded file is an unknown type."));
}

void TestResourceLoader::typeRegistry()
{
    QFETCH(QList<QByteArray>, modules);
    QFETCH(QStringList, keys);
    QFETCH(QString, error);
    Harness h;
    h.loader.load();
    QByteArray list;
    // The files are numbered t0.swf, t1.swf and so on; the registry row relies on t0 being part of
    // its id.
    for (int i = 0; i < modules.size(); ++i)
        list += swf(qPrintable(QStringLiteral("t%1").arg(i)), qPrintable(QStringLiteral("t%1.swf").arg(i)),
                    "extractTypes");
    h.finish(QStringLiteral("game.xml"), description(list));
    h.finish(QStringLiteral("main.swf"), "m");
    for (int i = 0; i < modules.size(); ++i) {
        h.finish(QStringLiteral("t%1.swf").arg(i), modules.at(i));
        // Settling after each file lets its types be registered before the next module arrives, so
        // duplicates are met in list order.
        h.settle();
    }
    h.settle();
    if (error.isEmpty()) {
        QCOMPARE(h.events.last(), GameResourceLoaderEvent::LOAD_COMPLETED);
        QStringList got = h.loader.getSounds().toMap().keys();
        got.sort();
        QCOMPARE(got, keys);
        // The value under a joined key is the class with its full dollar name, not a class named
        // after the key.
        if (keys.contains(QLatin1String("SndWin")))
            QCOMPARE(h.loader.getSounds().toMap().value(QStringLiteral("SndWin")).toString(),
                     QStringLiteral("class:Snd$Win$Lose"));
    } else {
        QCOMPARE(h.events.count(GameResourceLoaderEvent::LOAD_FAILED), 1);
        QVERIFY(!h.events.contains(GameResourceLoaderEvent::LOAD_COMPLETED));
        QVERIFY2(h.failure.contains(error), qPrintable(h.failure));
    }
}

// The id is made of the last two folders and the file name without its extension, joined by
// underscores: games/slots/fruit/sounds.swf becomes slots_fruit_sounds.
void TestResourceLoader::registryId_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("error");
    QTest::newRow("game module") << "http://h/games/slots/fruit/sounds.swf"
                                 << "slots_fruit_sounds"
                                 << "";
    // x/.. cancels out and the single dot is dropped before the last three parts are taken.
    QTest::newRow("dot segments resolved") << "http://h/games/slots/x/../fruit/./sounds.swf"
                                           << "slots_fruit_sounds"
                                           << "";
    QTest::newRow("no extension") << "http://h/a/b/c"
                                  << "a_b_c"
                                  << "";
    // One folder and a file name are one part too few; the result is empty and the message quotes
    // the url.
    QTest::newRow("too short") << "a/b.swf"
                               << ""
                               << "Too short game url [a/b.swf], can't get sound registry identifier!";
    // Three names are present, but the leading step upwards has nothing to resolve against, so the
    // url is refused.
    QTest::newRow("leading dot-dot") << "../a/b/c.swf"
                                     << ""
                                     << "invalid";
}

void TestResourceLoader::registryId()
{
    QFETCH(QString, url);
    QFETCH(QString, id);
    QFETCH(QString, error);
    QString message;
    QCOMPARE(TypeRegistry::registryId(url, &message), id);
    // Every string contains the empty string, so for the rows that succeed this line puts no
    // condition on the message.
    QVERIFY2(message.contains(error, Qt::CaseInsensitive), qPrintable(message));
}

// The limit of 3 puts all three type modules in flight together, so one can fail the registry
// while the others are at different stages.
void TestResourceLoader::registryFailureWithAnotherModuleInFlight()
{
    Harness h;
    h.loader.load();
    h.finish(QStringLiteral("game.xml"),
             description(swf("t0", "t0.swf", "extractTypes") + swf("t1", "t1.swf", "extractTypes")
                         + swf("t2", "t2.swf", "extractTypes")));
    h.finish(QStringLiteral("main.swf"), "m");
    // Fails by itself: AB and the joined form of A$B are the same key.
    h.finish(QStringLiteral("t0.swf"), "types:AB,A$B");
    h.finish(QStringLiteral("t1.swf"), "types:Fine");
    h.settle(); // t0 fails the registry; t1's movie finishes after the failure
    if (ScriptedLoader *late = h.file(QStringLiteral("t2.swf"))) // gone with the clean-up, or ignored
        late->finish("types:Late");
    h.settle();
    QCOMPARE(h.events.count(GameResourceLoaderEvent::LOAD_FAILED), 1);
    QVERIFY(!h.events.contains(GameResourceLoaderEvent::LOAD_COMPLETED));
    // The main movie is exempt and is the first in the list because its bytes were delivered
    // first. Each other movie must have been unloaded or deleted, including t1's, which finished
    // loading after the failure.
    for (const auto &movie : std::as_const(h.host.movies))
        QVERIFY(!movie || movie->isUnloaded() || movie == h.host.movies.first());
}

// Listeners of LOAD_XML_COMPLETED run before the modules are queued, so what they do to the
// document decides what is fetched, while the count has already been taken.
void TestResourceLoader::descriptionListenerChangesTheList()
{
    Harness h;
    h.loader.addEventListener(GameResourceLoaderEvent::LOAD_XML_COMPLETED, [&](Event &) {
        // QDomDocument is a handle to shared data: changing this copy changes the document held by
        // the loader.
        QDomDocument doc = h.loader.gameXml();
        QDomElement modules = doc.documentElement().firstChildElement(QStringLiteral("modules"));
        while (modules.hasChildNodes())
            modules.removeChild(modules.firstChild());
        QDomElement only = doc.createElement(QStringLiteral("swf"));
        only.setAttribute(QStringLiteral("name"), QStringLiteral("replacement"));
        only.setAttribute(QStringLiteral("url"), QStringLiteral("r.bin"));
        modules.appendChild(only);
    });
    h.loader.load();
    h.finish(QStringLiteral("game.xml"), description(swf("a", "a.bin") + swf("b", "b.bin") + swf("c", "c.bin")));
    QCOMPARE(h.loader.modulesNum(), 4); // counted before the listeners ran
    // The first two requests are the description and the main movie; r.bin is the one module left.
    QCOMPARE(ScriptedLoader::startedPaths().mid(2), QStringList{QStringLiteral("/games/slots/fruit/r.bin?v=0")});
    h.finish(QStringLiteral("main.swf"), "m");
    h.finish(QStringLiteral("r.bin"), "r");
    h.settle();
    QCOMPARE(h.events.last(), GameResourceLoaderEvent::LOAD_COMPLETED);
    // Two files arrive where four were counted.
    QVERIFY(h.progress.last() < 100.0); // the figure still counts the first list
}

// Each file is encrypted with the common phrase followed by a folder name: fruit for a.bin, sub
// for sub/d.bin, flex-frontend for the main movie. Using one folder for all of them would break
// the others.
void TestResourceLoader::encryptedFilesUseTheirFolderPhrase()
{
    const QString phrase = QStringLiteral("TestPhrAseQ");
    // Declared ahead of the harness, so the phrase is still in force while the loader is being
    // destroyed.
    Decryptor::ScopedPhrase scoped(phrase);
    auto enc = [&](const QString &folder, const QByteArray &plain) {
        // The salt is fixed, so the same input gives the same bytes in each run.
        return Decryptor::encryptWithPhrase((phrase + folder).toUtf8(), "saltsalt", plain);
    };
    Harness h;
    h.loader.load();
    h.finish(QStringLiteral("game.xml"),
             enc(QStringLiteral("fruit"),
                 description(swf("a", "a.bin") + swf("deep", "sub/d.bin") + swf("short", "s.bin"), "main='main.swf'")));
    h.finish(QStringLiteral("main.swf"), enc(QStringLiteral("flex-frontend"), "main movie"));
    h.finish(QStringLiteral("a.bin"), enc(QStringLiteral("fruit"), "module a"));
    h.finish(QStringLiteral("d.bin"), enc(QStringLiteral("sub"), "module d"));
    // Small files are decrypted inside finish(), so the modules can be read here without settling.
    QCOMPARE(h.loader.getModules().toMap().value(QStringLiteral("a")).toByteArray(), QByteArray("module a"));
    QCOMPARE(h.loader.getModules().toMap().value(QStringLiteral("deep")).toByteArray(), QByteArray("module d"));
    QCOMPARE(h.host.movies.first()->bytes(), QByteArray("main movie"));
    h.finish(QStringLiteral("s.bin"), QByteArray(15, 'x')); // shorter than the header
    QCOMPARE(h.events.count(GameResourceLoaderEvent::LOAD_FAILED), 1);
}

// The same undecryptable file is used in all rows; the type of the resulting failure reveals which
// road it took. The background road needs a platform that allows it, the setting switched on, and
// an announced total above 10240 bytes.
void TestResourceLoader::decryptionRoad_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("async");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("failureType"); // "fault" only on the background road
    QTest::newRow("exactly 10 KiB stays synchronous") << "WIN" << true << qint64(10240) << "ioError";
    // A total of 0 means the size is not known and counts as small.
    QTest::newRow("unknown size stays synchronous") << "WIN" << true << qint64(0) << "ioError";
    QTest::newRow("one byte more goes to the background") << "WIN" << true << qint64(10241) << "fault";
    // 11264 is 10240 plus 1024.
    QTest::newRow("a kibibyte more goes to the background") << "WIN" << true << qint64(11264) << "fault";
    QTest::newRow("not asked for") << "WIN" << false << qint64(50000) << "ioError";
    QTest::newRow("never on Linux") << "LNX" << true << qint64(50000) << "ioError";
}

void TestResourceLoader::decryptionRoad()
{
    QFETCH(QString, platform);
    QFETCH(bool, async);
    QFETCH(qint64, total);
    QFETCH(QString, failureType);
    FakeRuntimeFacts facts;
    facts.versionText = platform + QStringLiteral(" 6,4,2,0");
    Decryptor::ScopedPhrase phrase(QStringLiteral("TestPhrAseQ"));
    Harness h;
    h.loader.setUseAsyncDecrypt(async);
    h.loader.load();
    const QByteArray xml = description(swf("big", "big.bin"), "main='main.swf'");
    // Announced as 20000 bytes, so where the background road is allowed the description takes it
    // too. That is why its event is waited for and not compared at once.
    h.finish(QStringLiteral("game.xml"), Decryptor::encryptWithPhrase("TestPhrAseQfruit", "saltsalt", xml), 20000);
    QTRY_COMPARE(h.events, QStringList{GameResourceLoaderEvent::LOAD_XML_COMPLETED}); // either road delivers
    // The content is 15 bytes in every row, so the announced total alone makes the difference. At
    // that length it is shorter than the header, so either road has to fail.
    h.finish(QStringLiteral("big.bin"), QByteArray(15, 'x'), total);
    QTRY_COMPARE(h.events.count(GameResourceLoaderEvent::LOAD_FAILED), 1);
    QCOMPARE(h.failureType, failureType);
}

// Here the real length counts, not an announced one. The encrypted file is 16 bytes longer than
// the plain text, so 10240 - 16 plain bytes make a file of exactly 10240, the largest size still
// decrypted on the loop.
void TestResourceLoader::largeFilesDecryptOffTheLoop_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("workers");
    QTest::addColumn<bool>("onTheLoop"); // decrypted before finish() returns
    QTest::newRow("10 KiB on the loop") << 10240 - 16 << true << true;
    QTest::newRow("one byte more on a worker") << 10241 - 16 << true << false;
    QTest::newRow("large on a worker") << 300000 << true << false;
    // Without worker threads even a large file has to be decrypted in place.
    QTest::newRow("no workers: on the loop") << 300000 << false << true;
}

void TestResourceLoader::largeFilesDecryptOffTheLoop()
{
    QFETCH(int, size);
    QFETCH(bool, workers);
    QFETCH(bool, onTheLoop);
    FakeRuntimeFacts facts; // Linux: the profile's background road is never taken
    facts.workers = workers;
    const QString phrase = QStringLiteral("TestPhrAseQ");
    Decryptor::ScopedPhrase scoped(phrase);
    QByteArray plain(size, Qt::Uninitialized);
    // The pattern repeats every 256 bytes, so a result shifted by any smaller distance differs
    // from the original, which a constant fill would not show.
    for (int i = 0; i < size; ++i)
        plain[i] = char(i * 7);
    Harness h;
    h.loader.load();
    h.finish(QStringLiteral("game.xml"),
             encryptFor(phrase, QStringLiteral("fruit"), description(swf("big", "big.bin")), "saltsalt"));
    h.finish(QStringLiteral("big.bin"), encryptFor(phrase, QStringLiteral("fruit"), plain, "saltsalt"));
    // No events have been processed since finish(), so a module decrypted by a worker is expected
    // to be absent at this point, however quick the worker is.
    QCOMPARE(h.loader.getModules().toMap().contains(QLatin1String("big")), onTheLoop);
    QTRY_VERIFY(h.loader.getModules().toMap().contains(QLatin1String("big")));
    QCOMPARE(h.loader.getModules().toMap().value(QStringLiteral("big")).toByteArray(), plain);
    // The main movie's phrase uses flex-frontend although this description names no main movie.
    h.finish(QStringLiteral("main.swf"), encryptFor(phrase, QStringLiteral("flex-frontend"), "m", "saltsalt"));
    QTRY_COMPARE(h.events.last(), GameResourceLoaderEvent::LOAD_COMPLETED);
}

// Two ways for a decryption to outlive its purpose: the loader is cleaned up while the job runs,
// or the loader is deleted. The result must not bring back modules or raise an event in either
// case.
void TestResourceLoader::lateDecryptionAfterCleanUpIsIgnored()
{
    const QString phrase = QStringLiteral("TestPhrAseQ");
    Decryptor::ScopedPhrase scoped(phrase);
    const QByteArray big = encryptFor(phrase, QStringLiteral("fruit"), QByteArray(200000, 'b'), "saltsalt");
    // Kept on the heap like the second harness, whose early destruction is the point of the other
    // half.
    auto h = std::make_unique<Harness>();
    h->loader.load();
    h->finish(QStringLiteral("game.xml"), encryptFor(phrase, QStringLiteral("fruit"),
                                                     description(swf("a", "a.bin") + swf("b", "b.bin")), "saltsalt"));
    h->finish(QStringLiteral("a.bin"), big);
    h->loader.cleanUp(); // while a's decryption runs
    // Bytes handed over after the clean-up must not start anything either.
    h->finish(QStringLiteral("b.bin"), big);
    // Waiting for the workers first means their results are already posted when the loop runs;
    // without it the test could end before a late delivery had its chance.
    QThreadPool::globalInstance()->waitForDone();
    h->settle();
    QCOMPARE(h->events, QStringList{GameResourceLoaderEvent::LOAD_XML_COMPLETED});
    QVERIFY(!h->loader.getModules().isValid());
    // And a loader deleted with a job in flight hears nothing either.
    auto second = std::make_unique<Harness>();
    second->loader.load();
    second->finish(QStringLiteral("game.xml"),
                   encryptFor(phrase, QStringLiteral("fruit"), description(swf("a", "a.bin")), "saltsalt"));
    second->finish(QStringLiteral("a.bin"), big);
    // Destroys the loader while a.bin may still be on a worker. A result delivered to the dead
    // object would surface in the event processing below.
    second.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

void TestResourceLoader::cleanUpKeepsWhatTheGameHolds()
{
    Harness h;
    h.loader.load();
    h.finish(QStringLiteral("game.xml"), description(swf("a", "a.bin") + swf("b", "b.bin"), "main='slots.swf'"));
    QCOMPARE(h.loader.loadingClipUrl(), QStringLiteral("logo.png"));
    h.finish(QStringLiteral("slots.swf"), "m");
    h.finish(QStringLiteral("a.bin"), "a");
    h.finish(QStringLiteral("b.bin"), "b");
    h.settle();
    // Taken before the clean-up, as a running game would; the map shares its data by value and
    // must stay intact when the loader drops its own.
    const QVariantMap held = h.loader.getModules().toMap();
    // A QPointer turns null if the movie is deleted, so the check below covers deletion as well as
    // unloading.
    QPointer<ScriptedMovie> main = h.host.movies.first();
    h.loader.cleanUp();
    QCOMPARE(held.value(QStringLiteral("a")).toByteArray(), QByteArray("a"));
    QVERIFY(!h.loader.getModules().isValid());
    QVERIFY(h.loader.gameXml().isNull());
    QVERIFY(main && !main->isUnloaded()); // the game keeps running its movie

    // A clean-up in the middle stops what is in flight.
    Harness second;
    // Building the second harness emptied the shared list of downloads, so file() now finds the
    // ones that belong to it.
    second.loader.load();
    second.finish(QStringLiteral("game.xml"), description(swf("a", "a.bin")));
    second.loader.cleanUp();
    QVERIFY(second.file(QStringLiteral("a.bin"))->isCancelled());
    QVERIFY(second.file(QStringLiteral("main.swf"))->isCancelled());
    // The downloader is cancelled but still exists; finishing it must not add an event.
    second.finish(QStringLiteral("a.bin"), "late");
    QCOMPARE(second.events, QStringList{GameResourceLoaderEvent::LOAD_XML_COMPLETED});
}

// The limit in the test is 4096 bytes. It applies to the announced total as soon as that is known
// and to the bytes themselves when nothing was announced; a file of exactly 4096 is accepted.
void TestResourceLoader::oversizedFilesFailTheLoad_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("announced"); // -1: no progress before the bytes
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("fails");
    // Ten bytes would fit, so it is the announcement by itself that fails the load.
    QTest::newRow("announced total over the limit") << "a.bin" << qint64(4097) << 10 << true;
    QTest::newRow("more bytes than the limit, unannounced") << "a.bin" << qint64(-1) << 4097 << true;
    QTest::newRow("main movie over the limit") << "main.swf" << qint64(1 << 20) << 10 << true;
    QTest::newRow("exactly the limit") << "a.bin" << qint64(4096) << 4096 << false;
}

void TestResourceLoader::oversizedFilesFailTheLoad()
{
    QFETCH(QString, file);
    QFETCH(qint64, announced);
    QFETCH(int, size);
    QFETCH(bool, fails);
    ResourceLimits::setMaxFileBytes(4096);
    // The limit is static. The guard sets it back to 0 on every way out, including the early
    // return of a failed comparison.
    const auto restore = qScopeGuard([] { ResourceLimits::setMaxFileBytes(0); });
    Harness h;
    h.loader.load();
    h.finish(QStringLiteral("game.xml"), description(swf("a", "a.bin")));
    ScriptedLoader *big = h.file(file);
    if (announced >= 0)
        big->report(0, announced);
    // An announced total over the limit has already cancelled the download. Otherwise the signal
    // is raised directly, so in the unannounced rows the bytes are the first thing the loader
    // learns about the size.
    if (!big->isCancelled())
        Q_EMIT big->complete(QByteArray(size, 'x'));
    // The other file has to arrive too, or the row that is accepted could not complete. After a
    // failure it is cancelled and skipped.
    for (const char *tail : {"main.swf", "a.bin"}) {
        if (ScriptedLoader *l = h.file(QString::fromUtf8(tail)); l && !l->isCancelled() && QLatin1String(tail) != file)
            l->finish("small");
    }
    h.settle();
    if (!fails) {
        QCOMPARE(h.events.last(), GameResourceLoaderEvent::LOAD_COMPLETED);
        return;
    }
    QCOMPARE(h.events.count(GameResourceLoaderEvent::LOAD_FAILED), 1);
    QVERIFY(!h.events.contains(GameResourceLoaderEvent::LOAD_COMPLETED));
    QVERIFY2(h.failure.contains(QStringLiteral("larger than the limit of 4096 bytes")), qPrintable(h.failure));
    QVERIFY(big->isCancelled());
}

void TestResourceLoader::listenerFailsTheLoad_data()
{
    QTest::addColumn<QString>("during"); // the event whose listener fails the load
    QTest::addColumn<QStringList>("fetched"); // every download asked for in the end
    QTest::addColumn<QStringList>("events");
    const QString xmlDone = GameResourceLoaderEvent::LOAD_XML_COMPLETED;
    const QString failed = GameResourceLoaderEvent::LOAD_FAILED;
    // Failing while the description is being announced stops the main movie as well, not just the
    // modules.
    QTest::newRow("description read: no module is fetched")
        << xmlDone << QStringList{QStringLiteral("/games/slots/fruit/game.xml?v=0")} << QStringList{xmlDone, failed};
    // With a limit of 1 the main movie and a.bin are running when progress is first raised, and
    // b.bin is still queued. It must not be started by the slots which the failure frees.
    QTest::newRow("first progress: the rest of the queue stays unstarted")
        << ProgressEvent::PROGRESS
        << QStringList{QStringLiteral("/games/slots/fruit/game.xml?v=0"), QStringLiteral("/main.swf?v=0"),
                       QStringLiteral("/games/slots/fruit/a.bin?v=0")}
        << QStringList{xmlDone, failed};
    // All four files were fetched and the load is over, so failLoad() from here on raises nothing.
    QTest::newRow("after completion nothing changes")
        << GameResourceLoaderEvent::LOAD_COMPLETED
        << QStringList{QStringLiteral("/games/slots/fruit/game.xml?v=0"), QStringLiteral("/main.swf?v=0"),
                       QStringLiteral("/games/slots/fruit/a.bin?v=0"), QStringLiteral("/games/slots/fruit/b.bin?v=0")}
        << QStringList{xmlDone, GameResourceLoaderEvent::LOAD_COMPLETED};
}

void TestResourceLoader::listenerFailsTheLoad()
{
    QFETCH(QString, during);
    QFETCH(QStringList, fetched);
    QFETCH(QStringList, events);
    Harness h(1);
    int calls = 0;
    // Fails twice in a row: the first text has to win and the second call must not raise another
    // event.
    h.loader.addEventListener(during, [&](Event &) {
        ++calls;
        h.loader.failLoad(QStringLiteral("Unknown clip extension: intro.xyz"));
        h.loader.failLoad(QStringLiteral("a second failure"));
    });
    // A listener of the failure itself failing again changes nothing.
    h.loader.addEventListener(GameResourceLoaderEvent::LOAD_FAILED,
                              [&](Event &) { h.loader.failLoad(QStringLiteral("again")); });
    h.loader.load();
    h.finish(QStringLiteral("game.xml"), description(swf("a", "a.bin") + swf("b", "b.bin")));
    // In the first row a.bin was never requested, so the pointer can be null. The report provides
    // the progress event which the second row waits for.
    if (ScriptedLoader *a = h.file(QStringLiteral("a.bin")); a && !a->isCancelled())
        a->report(5, 10);
    for (const char *tail : {"main.swf", "a.bin", "b.bin"}) {
        if (ScriptedLoader *l = h.file(QString::fromUtf8(tail)); l && !l->isCancelled())
            l->finish(tail);
        // Settling inside the loop lets queued work finish before the next name is looked up;
        // b.bin is not started before a slot is free.
        h.settle();
    }
    QCOMPARE(ScriptedLoader::startedPaths(), fetched);
    QCOMPARE(h.events, events);
    if (events.contains(GameResourceLoaderEvent::LOAD_FAILED)) {
        // No progress and no further event may reach the listener once it has failed the load.
        QCOMPARE(calls, 1);
        // failLoad() takes just a text; the error type it reports is ioError.
        QCOMPARE(h.failureType, ErrorEvent::IoError);
        QCOMPARE(h.failure, QStringLiteral("Unknown clip extension: intro.xyz"));
        QVERIFY(!h.loader.getModules().isValid());
        // Everything but the finished description must have been cancelled.
        for (const auto &loader : ScriptedLoader::started())
            QVERIFY(!loader || loader->url().path().endsWith(QLatin1String("game.xml")) || loader->isCancelled());
    } else {
        QVERIFY(h.loader.getModules().isValid());
    }
}

namespace {
// A loader that sees every failure before the base reports it.
class RecordingLoader : public GameResourceLoaderBase
{
public:
    using GameResourceLoaderBase::GameResourceLoaderBase;
    // Type and text of each failure that reached onError(), in order.
    QStringList seen;

protected:
    // A subclass can change the text before it is published. The base implementation has to be
    // called, since it raises LOAD_FAILED.
    void onError(const QString &type, const QString &text) override
    {
        seen << type + QLatin1Char(':') + text;
        // The load already counts as failing at this point, so the call returns without entering
        // onError() again; otherwise it would recurse without end.
        failLoad(QStringLiteral("from inside the step")); // not re-entered
        GameResourceLoaderBase::onError(type, QStringLiteral("game: ") + text);
    }
};
} // namespace

// Set up by hand because the harness holds a loader of a fixed type and this test needs its own
// subclass.
void TestResourceLoader::errorStepIsOverridable()
{
    ScriptedLoader::started().clear();
    GameResourceLoaderBase::setLoaderClass(ScriptedLoader::factory());
    ScriptedMovieHost host;
    RecordingLoader loader(Root, QString(), Game);
    loader.setMovieHost(&host);
    QStringList failures;
    loader.addEventListener(GameResourceLoaderEvent::LOAD_FAILED, [&](Event &e) {
        auto *error = qobject_cast<ErrorEvent *>(static_cast<GameResourceLoaderEvent &>(e).extra().value<QObject *>());
        failures << (error ? error->text() : QString());
    });
    loader.load();
    ScriptedLoader::find(QStringLiteral("game.xml"))->finish(description(swf("a", "a.bin")));
    ScriptedLoader::find(QStringLiteral("a.bin"))->fail(QStringLiteral("HTTP status 500"));
    // A second download failing after the load has ended must not reach the error step, so seen
    // keeps its single entry.
    ScriptedLoader::find(QStringLiteral("main.swf"))->fail(QStringLiteral("late"));
    QCOMPARE(loader.seen, QStringList{QStringLiteral("ioError:HTTP status 500")});
    // The published text carries the prefix added by the override, which shows that listeners get
    // the subclass's wording.
    QCOMPARE(failures, QStringList{QStringLiteral("game: HTTP status 500")});
    GameResourceLoaderBase::setLoaderClass({});
}

// Provides an application object without a GUI, needed for posted events and deferred deletion.
// The moc include after it is required because a class with Q_OBJECT is defined in a source file
// and not in a header.
QTEST_GUILESS_MAIN(TestResourceLoader)
#include "tst_resourceloader.moc"
