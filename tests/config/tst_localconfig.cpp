/*
 * Exercises saving and loading of Config against real files, with each test working inside its own
 * temporary storage directory. Tests usually fill one Config, call saveMe, then load through a
 * second Config, so what is compared has passed through the file and not through memory. Others
 * plant bytes on disk first and check what a load makes of them. Outcomes are read from three
 * places: the returned error text, where empty means no error; the events or signals raised; and
 * the bytes and file names left in the directory.
 */
#include "platform/AppStorage.h"
#include "config/Config.h"
#include "support/ScopedFileSizeLimit.h"
#include "utils/ErrorEvent.h"

#include <QTemporaryDir>

#include <QtTest>

namespace {
// Gives an empty array both for a file that cannot be opened and for one with no content, so tests
// that care about the difference also ask QFileInfo::exists.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// Truncates whatever was there. QVERIFY returns from this helper alone: if the open fails the test
// is marked failed, yet the calling test goes on to its next line.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}
} // namespace

class tst_LocalConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and before each data row, so no row sees files
    // left by the one before.
    void init();
    void defaultLocationIsTheStorageDirectory();
    void saveThenLoadGivesBackEveryEntry();
    void savedMarkupIsIndentedWithoutDeclaration();
    void saveReplacesTheWholeFileAndLeavesNoTemporary();
    void failedSaveReportsAndKeepsTheFormerFile();
    void writeFailingMidwayLeavesTheFormerFileWhole();
    void unusableFileKeepsDefaultsAndItsBytes_data();
    void unusableFileKeepsDefaultsAndItsBytes();
    void aFileKeptAsideReplacesAnOlderOne();
    void readAheadGivesWhatAReadNowGives();
    void aSaveDropsWhatWasReadAhead();
    void loadMeReadsTheFileThroughTheUrlLoader();
    void everyTextRoundTripsExactly_data();
    void everyTextRoundTripsExactly();
    void escapedEntriesStayReadableAndPlainFilesReadAsBefore();
    void declarationOfALoadedFileIsNotWrittenBack();

private:
    // Declared before m_storage because members are destroyed in reverse order: the storage
    // override ends while its directory still exists.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScopedAppStorage> m_storage;
};

void tst_LocalConfig::init()
{
    // Ends the previous override before its directory is deleted and before the next one is built.
    // Without this, the assignment below would construct the new override while the old one was
    // still alive.
    m_storage.reset();
    m_dir = std::make_unique<QTemporaryDir>();
    // Tests that plant a file themselves before any save call AppStorage::ensureDirectory first;
    // the others let saveMe be the first to write here.
    m_storage = std::make_unique<ScopedAppStorage>(m_dir->path() + QStringLiteral("/store"));
}

void tst_LocalConfig::defaultLocationIsTheStorageDirectory()
{
    Config config;
    QCOMPARE(config.url(), m_dir->path() + QStringLiteral("/store/config.xml"));
    // Nothing has been loaded or saved yet, so these are the values a fresh Config answers with.
    QCOMPARE(config.defaultLocale(), QStringLiteral("en_US"));
    QCOMPARE(config.gameCacheVer(), QStringLiteral(""));
}

void tst_LocalConfig::saveThenLoadGivesBackEveryEntry()
{
    Config config;
    config.setFlexFrontendCacheVer(QStringLiteral("ff-12"));
    config.setGameCacheVer(QStringLiteral("g-7"));
    config.setAsStr(QStringLiteral("masterSoundVolume"), QStringLiteral("0.5"));
    // Stored as false and later read with a fallback of true, so the final check cannot pass on
    // the fallback alone.
    config.setAsBool(QStringLiteral("fullscreenOnOff"), false);
    // Holds characters that are special in XML, which have to be escaped on the way out and
    // restored on the way in.
    config.setAsStr(QStringLiteral("odd"), QStringLiteral("x < y & \"z\""));
    QCOMPARE(config.saveMe(), QStringLiteral(""));

    Config again;
    int completes = 0;
    again.addEventListener(utils::Config::Complete, [&](Event &) { ++completes; });
    QCOMPARE(again.loadMeLocal(), QStringLiteral(""));
    QCOMPARE(completes, 1); // raised before loadMeLocal returned
    QCOMPARE(again.extractParams(), config.extractParams());
    QCOMPARE(again.flexFrontendCacheVer(), QStringLiteral("ff-12"));
    QCOMPARE(again.asBool(QStringLiteral("fullscreenOnOff"), true), false);
}

void tst_LocalConfig::savedMarkupIsIndentedWithoutDeclaration()
{
    Config config;
    config.setGameCacheVer(QStringLiteral("3"));
    QCOMPARE(config.saveMe(), QStringLiteral(""));
    QByteArray expected = "<config>\n  <params>\n    <param id=\"gameCacheVer\">3</param>\n  </params>\n</config>\n";
#ifdef Q_OS_WIN
    // On Windows the saved file is expected to have CR LF line ends, so the comparison is on exact
    // bytes on each platform.
    expected.replace("\n", "\r\n");
#endif
    QCOMPARE(readAll(config.url()), expected);
}

void tst_LocalConfig::saveReplacesTheWholeFileAndLeavesNoTemporary()
{
    QVERIFY(AppStorage::ensureDirectory());
    Config config;
    // The saved document is well under 4096 bytes, so a save that merely wrote over the start of
    // the file would leave a tail of x behind it.
    writeAll(config.url(), QByteArray(4096, 'x')); // longer than what is saved
    config.setGameCacheVer(QStringLiteral("1"));
    QCOMPARE(config.saveMe(), QStringLiteral(""));
    // serialized() has to match the bytes on disk, line ends included.
    QCOMPARE(readAll(config.url()), config.serialized());
    // QDir::Hidden is needed so that a leftover temporary whose name starts with a dot would be
    // listed too.
    QCOMPARE(QDir(AppStorage::directory()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("config.xml")}));
}

void tst_LocalConfig::failedSaveReportsAndKeepsTheFormerFile()
{
    QVERIFY(AppStorage::ensureDirectory());
    Config config;
    const QByteArray former = "<config><params><param id=\"gameCacheVer\">9</param></params></config>";
    writeAll(config.url(), former);
    // A folder where the file should be: the save cannot open its target.
    const QString blocked = AppStorage::filePath(QStringLiteral("blocked.xml"));
    QVERIFY(QDir().mkpath(blocked));
    config.setGameCacheVer(QStringLiteral("10"));
    // saveMe with a path writes there instead of to url(), and reports failure through a non-empty
    // return value. The file at url() must not be touched by the failed attempt.
    QVERIFY(!config.saveMe(blocked).isEmpty());
    QCOMPARE(readAll(config.url()), former);
    // A parent that is a file.
    QVERIFY(!config.saveMe(AppStorage::filePath(QStringLiteral("config.xml/inner.xml"))).isEmpty());
    QCOMPARE(readAll(config.url()), former);
}

void tst_LocalConfig::writeFailingMidwayLeavesTheFormerFileWhole()
{
#ifndef Q_OS_LINUX
    QSKIP("needs a file-size limit to make the write fail midway");
#else
    QVERIFY(AppStorage::ensureDirectory());
    Config config;
    config.setGameCacheVer(QStringLiteral("old"));
    QCOMPARE(config.saveMe(), QStringLiteral(""));
    const QByteArray former = readAll(config.url());

    // Grow the document past a file-size limit: the write stops partway, as
    // on a full disk or a crash mid-save.
    for (int i = 0; i < 200; ++i)
        config.setAsStr(QStringLiteral("setting%1").arg(i), QString(40, QLatin1Char('v')));
    // The 200 values of 40 characters come to 8000 bytes before any markup, well past the 2048
    // byte limit set below, while the file saved earlier is far smaller than it.
    config.setGameCacheVer(QStringLiteral("new"));
    QString error;
    {
        // The block keeps the limit's lifetime to the one save, so it is gone before the checks
        // that follow.
        ScopedFileSizeLimit limit(2048);
        // If the limit did not take hold the save would simply succeed, and the checks below would
        // fail for a misleading reason.
        QVERIFY(limit.active());
        error = config.saveMe();
    }

    QVERIFY(!error.isEmpty());
    QCOMPARE(readAll(config.url()), former);
    // The first Config still holds "new" in memory, so only a fresh one shows what the disk kept.
    Config again;
    QCOMPARE(again.loadMeLocal(), QStringLiteral(""));
    QCOMPARE(again.gameCacheVer(), QStringLiteral("old"));
    QCOMPARE(QDir(AppStorage::directory()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("config.xml")}));
#endif
}

void tst_LocalConfig::unusableFileKeepsDefaultsAndItsBytes_data()
{
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    // Only a missing file makes loadMeLocal return an error. A file that exists but cannot be
    // parsed returns an empty string and is reported by the ioError event instead.
    QTest::addColumn<bool>("loadFails");     // loadMeLocal returns an error
    QTest::addColumn<QString>("event");      // what it raises
    QTest::addColumn<bool>("keptAside");     // moved to config.xml.bad, bytes whole
    const QByteArray saved = "<config>\n  <params>\n    <param id=\"gameCacheVer\">7</param>\n"
                             "    <param id=\"masterSoundVolume\">0.25</param>\n  </params>\n</config>\n";
    QByteArray deep;
    for (int i = 0; i < 40000; ++i)
        deep += "<a>";
    for (int i = 0; i < 40000; ++i)
        deep += "</a>";
    QTest::newRow("missing") << QByteArray() << true << "" << false;
    // QByteArray("") is empty but not null, so this row does create a file of zero bytes, unlike
    // the row above.
    QTest::newRow("empty") << QByteArray("") << false << "complete" << false;
    QTest::newRow("white space") << QByteArray(" \n\t ") << false << "complete" << false;
    QTest::newRow("malformed") << QByteArray("<config><params><param id=\"a\">") << false << "ioError" << true;
    // The length is given because the first byte is zero; without it the array would stop there
    // and be empty.
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe<\x01", 5) << false << "ioError" << true;
    // The text is 128 bytes, so the cut falls at 64, just after the "<" of the second entry. The
    // gameCacheVer entry is complete before the cut, yet its 7 must not show up: a file that
    // breaks off contributes nothing.
    QTest::newRow("truncated save") << saved.left(saved.size() / 2) << false << "ioError" << true;
    // The tags balance, so it is the depth and not a syntax error that has to be refused.
    QTest::newRow("nested 40000 deep") << deep << false << "ioError" << true;
    // Also well formed; what makes it unusable is the length of its single value.
    QTest::newRow("5 MiB") << "<config><params><param id=\"gameCacheVer\">" + QByteArray(5 * 1024 * 1024, 'x')
                                  + "</param></params></config>"
                           << false << "ioError" << true;
}

void tst_LocalConfig::unusableFileKeepsDefaultsAndItsBytes()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, loadFails);
    QFETCH(QString, event);
    QFETCH(bool, keptAside);
    QVERIFY(AppStorage::ensureDirectory());
    Config config;
    const QString aside = config.url() + QStringLiteral(".bad");
    if (!content.isNull())
        writeAll(config.url(), content);

    // Both event types go into one list, so a load that raised two events, or the same one twice,
    // would fail the comparison below.
    QStringList raised;
    for (const QString &type : {utils::Config::Complete, ErrorEvent::IoError})
        config.addEventListener(type, [&](Event &e) { raised << e.type(); });
    if (keptAside) {
        // Said in the log, with where the bytes went.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("cannot be read .* kept aside as .*config\\.xml\\.bad$")));
        // Expected messages must be registered before the load that logs them, and Qt Test fails
        // the test if one never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ioError")));
    }
    QCOMPARE(config.loadMeLocal().isEmpty(), !loadFails);
    QCOMPARE(raised, event.isEmpty() ? QStringList() : QStringList({event}));

    // Every read gives its default, and the first write lands in the store.
    QCOMPARE(config.gameCacheVer(), QStringLiteral(""));
    // The 70 is the fallback passed by this call, so getting it back shows that no value was taken
    // from the file.
    QCOMPARE(config.asInt(QStringLiteral("masterSoundVolume"), 70), 70);
    // Three outcomes: the missing row has no file before or after, empty and white space files
    // stay in place, and the unreadable ones are gone from this path because they were moved.
    QCOMPARE(QFileInfo::exists(config.url()), !content.isNull() && !keptAside);
    QCOMPARE(QFileInfo::exists(aside), keptAside);
    if (keptAside)
        QCOMPARE(readAll(aside), content);
    else if (!content.isNull())
        QCOMPARE(readAll(config.url()), content); // a usable file is never written by a load
    // A failed load must not block later saves: the same Config writes a new file and a fresh one
    // reads 5 from it.
    config.setGameCacheVer(QStringLiteral("5"));
    QCOMPARE(config.saveMe(), QStringLiteral(""));
    Config again;
    QCOMPARE(again.loadMeLocal(), QStringLiteral(""));
    QCOMPARE(again.gameCacheVer(), QStringLiteral("5"));
    // The new file never overwrites what could not be read.
    if (keptAside)
        QCOMPARE(readAll(aside), content);
}

void tst_LocalConfig::aFileKeptAsideReplacesAnOlderOne()
{
    QVERIFY(AppStorage::ensureDirectory());
    Config config;
    const QString aside = config.url() + QStringLiteral(".bad");
    // The name for the kept file is fixed, so a second unreadable file meets the first. The newer
    // bytes win and the older ones are lost.
    writeAll(aside, "an older unreadable file");
    writeAll(config.url(), "<config><params>");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("kept aside as")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("ioError")));
    QCOMPARE(config.loadMeLocal(), QStringLiteral(""));
    QCOMPARE(readAll(aside), QByteArray("<config><params>"));
    QVERIFY(!QFileInfo::exists(config.url()));
    // A second read finds no file: nothing more is moved.
    QVERIFY(!config.loadMeLocal().isEmpty());
    QCOMPARE(readAll(aside), QByteArray("<config><params>"));
}

void tst_LocalConfig::readAheadGivesWhatAReadNowGives()
{
    QVERIFY(AppStorage::ensureDirectory());
    Config written;
    written.setGameCacheVer(QStringLiteral("ahead"));
    written.setAsStr(QStringLiteral("name"), QStringLiteral("a\u0001b")); // saved escaped
    QCOMPARE(written.saveMe(), QStringLiteral(""));
    Config config;
    // The listener is added after this call and must still see one event, so completion has to be
    // raised by the load itself.
    config.readAhead();
    int completes = 0;
    config.addEventListener(utils::Config::Complete, [&](Event &) { ++completes; });
    QCOMPARE(config.loadMeLocal(), QStringLiteral(""));
    QCOMPARE(completes, 1); // raised before loadMeLocal returned, as without the read ahead
    QCOMPARE(config.gameCacheVer(), QStringLiteral("ahead"));
    QCOMPARE(config.asStr(QStringLiteral("name")), QStringLiteral("a\u0001b"));

    Config now;
    QCOMPARE(now.loadMeLocal(), QStringLiteral(""));
    // The result of a load after reading ahead is held against a plain load of the same file,
    // unescaping included.
    QCOMPARE(config.extractParams(), now.extractParams());

    // A file missing when read ahead fails the load as a read now does.
    Config missing(AppStorage::filePath(QStringLiteral("none.xml")));
    missing.readAhead();
    QVERIFY(!missing.loadMeLocal().isEmpty());
    QVERIFY(!missing.isLoaded());
}

// Three different values tell the sources apart: "before" would mean stale bytes from the read
// ahead, "saved" the Config's own value, and "other" the file as it now stands.
void tst_LocalConfig::aSaveDropsWhatWasReadAhead()
{
    QVERIFY(AppStorage::ensureDirectory());
    Config config;
    writeAll(config.url(), "<config><params><param id=\"gameCacheVer\">before</param></params></config>");
    config.readAhead();
    config.setGameCacheVer(QStringLiteral("saved"));
    QCOMPARE(config.saveMe(), QStringLiteral(""));
    Config other;
    other.setGameCacheVer(QStringLiteral("other"));
    // Written by a second Config, so the first has no way to learn of the change except by reading
    // the file again.
    QCOMPARE(other.saveMe(config.url()), QStringLiteral(""));
    // The load reads the file as it is now, not as it was read ahead.
    QCOMPARE(config.loadMeLocal(), QStringLiteral(""));
    QCOMPARE(config.gameCacheVer(), QStringLiteral("other"));
}

void tst_LocalConfig::loadMeReadsTheFileThroughTheUrlLoader()
{
    Config config;
    config.setGameCacheVer(QStringLiteral("url-load"));
    QCOMPARE(config.saveMe(), QStringLiteral(""));
    Config again;
    // Attached before loadMe so that no change signal can be missed; the final check wants exactly
    // one.
    QSignalSpy changed(&again, &utils::Config::parametersChanged);
    again.loadMe();
    // Unlike loadMeLocal, the result is waited for here with the event loop running. Accepting
    // isError as well ends the wait at once on failure, and the next line then tells the two
    // apart.
    QTRY_VERIFY(again.isLoaded() || again.isError());
    QVERIFY(!again.isError());
    QCOMPARE(again.gameCacheVer(), QStringLiteral("url-load"));
    QCOMPARE(changed.size(), 1);
}

void tst_LocalConfig::everyTextRoundTripsExactly_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // Builds the string one UTF-16 unit at a time, since a zero unit would end a C string and a
    // lone surrogate has no valid UTF-8 form.
    const auto text = [](std::initializer_list<char16_t> units) {
        QString out;
        for (const char16_t unit : units)
            out += QChar(unit);
        return out;
    };
    // This row and those down to the lone surrogates hold units that XML 1.0 does not allow, not
    // even as character references, so plain XML escaping cannot carry them.
    QTest::newRow("U+0001") << "name" << text({u'a', 0x0001, u'b'});
    QTest::newRow("U+0000") << "name" << text({u'a', 0x0000, u'b'});
    QTest::newRow("U+FFFE") << "name" << text({u'a', 0xFFFE, u'b'});
    QTest::newRow("U+FFFF") << "name" << text({0xFFFF});
    QTest::newRow("escape U+001B") << "name" << text({0x001B, u'[', u'0', u'm'});
    QTest::newRow("lone high surrogate") << "name" << text({u'x', 0xD800});
    QTest::newRow("lone low surrogate") << "name" << text({0xDC00, u'x'});
    // A proper pair is a legal character and must not be mistaken for two lone halves.
    QTest::newRow("surrogate pair") << "name" << QString::fromUtf8("\xF0\x9F\x8E\xB0 win");
    // XML parsers turn a raw CR, or CR LF, into a single line feed, so a carriage return needs
    // special care to survive.
    QTest::newRow("carriage return") << "name" << "a\rb";
    QTest::newRow("CR LF") << "name" << "line one\r\nline two";
    QTest::newRow("tab and line feed") << "name" << "a\tb\nc";
    // Text made only of white space is easily dropped or trimmed by a reader as if it were
    // indentation; these rows require it back unit for unit.
    QTest::newRow("spaces only") << "name" << "   ";
    QTest::newRow("tab only") << "name" << "\t";
    QTest::newRow("line feed only") << "name" << "\n";
    QTest::newRow("mixed white space") << "name" << " \t\r\n ";
    QTest::newRow("padded") << "name" << "  5  ";
    QTest::newRow("white space around a no-break space") << "name" << QString::fromUtf8("  \t\t\t\u00a0  \t");
    QTest::newRow("no-break space only") << "name" << text({0x00A0});
    QTest::newRow("ideographic and line separator spaces") << "name" << text({0x3000, 0x2028, u' '});
    // Looks like an escape sequence but is ordinary text, and must not be decoded on load.
    QTest::newRow("backslashes") << "name" << "C:\\u0041\\\\x\\";
    QTest::newRow("backslash with control") << "name" << text({u'\\', u'u', u'0', u'0', u'4', u'1', 0x0002});
    QTest::newRow("markup") << "name" << "</param><param id=\"x\">&amp;";
    QTest::newRow("control in key") << text({u'k', 0x0001}) << "v";
    // Keys are written as attribute values, where XML turns a raw tab or line feed into a space,
    // so they are tested separately from values.
    QTest::newRow("tab in key") << "k\tey" << "v";
    QTest::newRow("line feed in key") << "k\ney" << "v";
    QTest::newRow("quote in key") << "k\"ey" << "v";
}

void tst_LocalConfig::everyTextRoundTripsExactly()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    Config config;
    config.setGameCacheVer(QStringLiteral("g-7"));
    config.setAsStr(key, value);
    config.setFlexFrontendCacheVer(QStringLiteral("ff-12"));
    QCOMPARE(config.saveMe(), QStringLiteral(""));

    Config again;
    QStringList raised;
    for (const QString &type : {utils::Config::Complete, ErrorEvent::IoError})
        again.addEventListener(type, [&](Event &e) { raised << e.type(); });
    QCOMPARE(again.loadMeLocal(), QStringLiteral(""));
    QCOMPARE(raised, QStringList({QStringLiteral("complete")}));
    const QVariantMap params = again.extractParams();
    QCOMPARE(params.value(key).toString(), value);
    // The tested key plus the two cache versions. The markup row would give more if its text were
    // read as elements.
    QCOMPARE(params.size(), 3);
    // The entries around it are whole too.
    QCOMPARE(again.gameCacheVer(), QStringLiteral("g-7"));
    QCOMPARE(again.flexFrontendCacheVer(), QStringLiteral("ff-12"));
    // And a second round changes nothing.
    QCOMPARE(again.serialized(), config.serialized());
}

void tst_LocalConfig::escapedEntriesStayReadableAndPlainFilesReadAsBefore()
{
    Config config;
    config.setAsStr(QStringLiteral("name"), QStringLiteral("a") + QChar(0x0001) + QStringLiteral("b\\"));
    config.setAsStr(QStringLiteral("plain"), QStringLiteral("C:\\u0041"));
    QCOMPARE(config.saveMe(), QStringLiteral(""));
    const QByteArray file = readAll(config.url());
    // Only the entry that needs it is escaped; the other is written as before.
    // (Attributes come in any order.)
    const QRegularExpression escaped(QStringLiteral(
        "<param (id=\"name\" escaped=\"true\"|escaped=\"true\" id=\"name\")>a\\\\u0001b\\\\\\\\</param>"));
    QVERIFY2(escaped.match(QString::fromUtf8(file)).hasMatch(), file.constData());
    // This value has a backslash but nothing XML cannot hold, so it gets neither doubling nor the
    // attribute.
    QVERIFY2(file.contains("<param id=\"plain\">C:\\u0041</param>"), file.constData());

    // A file written before entries were ever escaped reads literally.
    writeAll(config.url(), "<config><params><param id=\"p\">C:\\u0041\\\\x</param></params></config>");
    Config old;
    QCOMPARE(old.loadMeLocal(), QStringLiteral(""));
    QCOMPARE(old.extractParams().value(QStringLiteral("p")).toString(), QStringLiteral("C:\\u0041\\\\x"));
}

void tst_LocalConfig::declarationOfALoadedFileIsNotWrittenBack()
{
    QVERIFY(AppStorage::ensureDirectory());
    Config config;
    writeAll(config.url(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<config><params><param id=\"gameCacheVer\">4</param></params></config>\n");
    QCOMPARE(config.loadMeLocal(), QStringLiteral(""));
    QCOMPARE(config.gameCacheVer(), QStringLiteral("4"));
    QCOMPARE(config.saveMe(), QStringLiteral(""));
    // The loaded file had its elements on one line after a declaration. The save writes its own
    // layout, so the declaration goes and the indentation appears.
    QByteArray expected = "<config>\n  <params>\n    <param id=\"gameCacheVer\">4</param>\n  </params>\n</config>\n";
#ifdef Q_OS_WIN
    expected.replace("\n", "\r\n");
#endif
    QCOMPARE(readAll(config.url()), expected);
}

// Runs the tests under a QCoreApplication, which needs no display but still supplies the event
// loop that the loadMe test waits on. The moc include after it is required because the Q_OBJECT
// class is defined in a source file.
QTEST_GUILESS_MAIN(tst_LocalConfig)
#include "tst_localconfig.moc"
