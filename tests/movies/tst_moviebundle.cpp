#include "BundleWriter.h"

#include "platform/movies/MovieBundle.h"

#include <QFile>
#include <QtTest>

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(path));
    return f.readAll();
}

QString bundlePath(const QString &name)
{
    return QStringLiteral(QL_MOVIES_DIR "/") + name;
}

const QByteArray Manifest = R"({"stageWidth": 320, "stageHeight": 240, "frameCount": 12, "frameRate": 30})";

BundleWriter smallBundle(int version = 3)
{
    BundleWriter w(version);
    w.add(QStringLiteral("movie.json"), Manifest)
        .add(QStringLiteral("main.qml"), "import QtQuick\nItem {}\n")
        .add(QStringLiteral("parts/Reel.qml"), "import QtQuick\nItem {}\n", BundleWriter::Zlib)
        .add(QStringLiteral("parts/deep/Symbol.qml"), "import QtQuick\nItem {}\n")
        .add(QStringLiteral("img/back.png"), QByteArray(300, 'x'), BundleWriter::Zlib);
    return w;
}

void patch32(QByteArray &b, qsizetype at, quint32 v)
{
    qToBigEndian(v, b.data() + at);
}

} // namespace

class tst_MovieBundle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsBundleFromResourceCompiler();
    void readsEveryFormatVersion_data();
    void readsEveryFormatVersion();
    void listsTypeNames();
    void refusesBrokenBundles_data();
    void refusesBrokenBundles();
    void corruptEntryFailsWhenRead();
    void refusesMisnamedEntries_data();
    void refusesMisnamedEntries() { refusesBrokenBundles(); }
    void everyTruncationFailsCleanly();
    void refusesNativeCode_data();
    void refusesNativeCode();
    void refusesBadManifest_data();
    void refusesBadManifest();
    void refusesWhatTheIndexWouldMake_data();
    void refusesWhatTheIndexWouldMake() { refusesBrokenBundles(); }
    void readsUpToTheBounds();
};

void tst_MovieBundle::readsBundleFromResourceCompiler()
{
    QString error;
    const auto bundle = MovieBundle::read(readFile(bundlePath(QStringLiteral("timeline.swf"))), &error);
    QVERIFY2(bundle, qPrintable(error));
    QCOMPARE(bundle->manifest().stageWidth, 800.0);
    QCOMPARE(bundle->manifest().stageHeight, 600.0);
    QCOMPARE(bundle->manifest().frameCount, 3);
    QCOMPARE(bundle->manifest().frameRate, 25.0);
    // The pay table is large enough for rcc to store it zlib-compressed.
    const QByteArray source = readFile(QStringLiteral(QL_TEST_MOVIE_SOURCES "/timeline/paytable.txt"));
    const auto table = bundle->file(QStringLiteral("paytable.txt"), &error);
    QVERIFY2(table, qPrintable(error));
    QCOMPARE(*table, source);
    QVERIFY(bundle->contains(QLatin1String("parts/Reel.qml")));
}

void tst_MovieBundle::readsEveryFormatVersion_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("format 1") << 1;
    QTest::newRow("format 2") << 2;
    QTest::newRow("format 3") << 3;
}

void tst_MovieBundle::readsEveryFormatVersion()
{
    QFETCH(int, version);
    QString error;
    const auto bundle = MovieBundle::read(smallBundle(version).write(), &error);
    QVERIFY2(bundle, qPrintable(error));
    QStringList files = bundle->files();
    files.sort();
    QCOMPARE(files,
             QStringList({QStringLiteral("img/back.png"), QStringLiteral("main.qml"), QStringLiteral("movie.json"),
                          QStringLiteral("parts/Reel.qml"), QStringLiteral("parts/deep/Symbol.qml")}));
    QCOMPARE(*bundle->file(QStringLiteral("img/back.png"), &error), QByteArray(300, 'x'));
    QCOMPARE(*bundle->file(QStringLiteral("parts/Reel.qml"), &error), QByteArray("import QtQuick\nItem {}\n"));
    QCOMPARE(bundle->manifest().frameCount, 12);
    QVERIFY(!bundle->file(QStringLiteral("nope.qml"), &error));
}

void tst_MovieBundle::listsTypeNames()
{
    QString error;
    auto bundle = MovieBundle::read(smallBundle().write(), &error);
    QVERIFY2(bundle, qPrintable(error));
    QStringList names = bundle->typeNames();
    names.sort();
    QCOMPARE(names, QStringList({QStringLiteral("parts.Reel"), QStringLiteral("parts.deep.Symbol")}));

    bundle = MovieBundle::read(readFile(bundlePath(QStringLiteral("types.swf"))), &error);
    QVERIFY2(bundle, qPrintable(error));
    QCOMPARE(bundle->typeNames(), QStringList({QStringLiteral("Reel")}));
    QCOMPARE(bundle->manifest().module, QStringLiteral("Demo.Types"));
}

void tst_MovieBundle::refusesBrokenBundles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");

    BundleWriter w = smallBundle();
    const QByteArray good = w.write();
    const auto layout = w.layout();
    auto broken = [&](const char *name, const QString &why, auto change) {
        QByteArray b = good;
        change(b);
        QTest::newRow(name) << b << why;
    };
    QTest::newRow("empty") << QByteArray() << "signature";
    QTest::newRow("text") << QByteArray("<html>404 not found</html>") << "signature";
    QTest::newRow("signature only") << QByteArray("qres") << "signature";
    broken("version 0", QStringLiteral("version"), [](QByteArray &b) { patch32(b, 4, 0); });
    broken("version 9", QStringLiteral("version"), [](QByteArray &b) { patch32(b, 4, 9); });
    broken("tree past end", QStringLiteral("outside"), [&](QByteArray &b) { patch32(b, 8, quint32(b.size() + 10)); });
    broken("names past end", QStringLiteral("outside"), [&](QByteArray &b) { patch32(b, 16, 0x7fffffff); });
    broken("root is a file", QStringLiteral("root"), [&](QByteArray &b) { b[layout.tree + 5] = 0; });
    broken("folder holds itself", QStringLiteral("itself"), [&](QByteArray &b) { patch32(b, layout.tree + 10, 0); });
    broken("huge child count", QStringLiteral("entries"),
           [&](QByteArray &b) { patch32(b, layout.tree + 6, 0xffffffff); });
    broken("children past the index", QStringLiteral("outside"),
           [&](QByteArray &b) { patch32(b, layout.tree + 10, 5000); });
    broken("entry size past end", QStringLiteral("outside"),
           [&](QByteArray &b) { patch32(b, layout.data, 0x7ffffff0); });
    broken("name length past end", QStringLiteral("name"), [&](QByteArray &b) {
        b[layout.names + 6] = char(0xff);
        b[layout.names + 7] = char(0xff);
    });
    const QByteArray zstd = BundleWriter().add(QStringLiteral("main.qml"), "Item {}", BundleWriter::ZstdFlag).write();
    QTest::newRow("zstd entry") << zstd << "zstd";
    QByteArray bomb = BundleWriter()
                          .add(QStringLiteral("main.qml"), "Item {}")
                          .add(QStringLiteral("a.txt"), QByteArray(64, 'a'), BundleWriter::Zlib)
                          .write();
    {
        // A zlib entry that claims to inflate to 2 GiB.
        const qsizetype at = bomb.indexOf(qCompress(QByteArray(64, 'a')));
        patch32(bomb, at, 0x7fffffff);
    }
    QTest::newRow("zlib bomb") << bomb << "compressed size";
}

void tst_MovieBundle::corruptEntryFailsWhenRead()
{
    QByteArray garbled = BundleWriter()
                             .add(QStringLiteral("main.qml"), "Item {}")
                             .add(QStringLiteral("a.txt"), QByteArray(64, 'a'), BundleWriter::Zlib)
                             .write();
    {
        const qsizetype at = garbled.indexOf(qCompress(QByteArray(64, 'a'))) + 6;
        for (int i = 0; i < 6; ++i)
            garbled[at + i] = char(0xA5);
    }
    QString error;
    const auto bundle = MovieBundle::read(garbled, &error);
    QVERIFY2(bundle, qPrintable(error));
    QVERIFY(!bundle->file(QStringLiteral("a.txt"), &error));
    QVERIFY2(error.contains(QLatin1String("corrupt")), qPrintable(error));
}

void tst_MovieBundle::refusesMisnamedEntries_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    QTest::newRow("no root document") << BundleWriter().add(QStringLiteral("other.qml"), "Item {}").write()
                                      << "root document";
    QTest::newRow("dot-dot name") << BundleWriter().add(QStringLiteral("../main.qml"), "Item {}").write()
                                  << "invalid entry name";
}

void tst_MovieBundle::refusesBrokenBundles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QString error;
    QVERIFY(!MovieBundle::read(bytes, &error));
    QVERIFY2(error.contains(why), qPrintable(error));

    // The zstd entry of a real rcc bundle fails the same way.
    if (why == QStringLiteral("zstd")) {
        QVERIFY(!MovieBundle::read(readFile(bundlePath(QStringLiteral("timeline-zstd.swf"))), &error));
        QVERIFY2(error.contains(QLatin1String("zstd")), qPrintable(error));
    }
}

void tst_MovieBundle::everyTruncationFailsCleanly()
{
    // A download cut short anywhere gives an error, never a crash.
    const QByteArray good = smallBundle().write();
    for (qsizetype n = 0; n < good.size(); ++n) {
        QString error;
        const auto bundle = MovieBundle::read(good.left(n), &error);
        if (!bundle)
            QVERIFY2(!error.isEmpty(), qPrintable(QString::number(n)));
        else
            QCOMPARE(bundle->files().size(), 5); // only trailing padding may go
    }
}

void tst_MovieBundle::refusesNativeCode_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("qmldir with a plugin") << readFile(bundlePath(QStringLiteral("plugin.swf")));
    QTest::newRow("optional plugin") << BundleWriter()
                                            .add(QStringLiteral("main.qml"), "Item {}")
                                            .add(QStringLiteral("mod/qmldir"), "module M\noptional plugin m\n")
                                            .write();
    QTest::newRow("shared object") << BundleWriter()
                                          .add(QStringLiteral("main.qml"), "Item {}")
                                          .add(QStringLiteral("lib/libgame.so"), "\x7f"
                                                                                 "ELF")
                                          .write();
    QTest::newRow("versioned shared object") << BundleWriter()
                                                    .add(QStringLiteral("main.qml"), "Item {}")
                                                    .add(QStringLiteral("libgame.so.1"), "\x7f"
                                                                                         "ELF")
                                                    .write();
    QTest::newRow("dll")
        << BundleWriter().add(QStringLiteral("main.qml"), "Item {}").add(QStringLiteral("game.DLL"), "MZ").write();
}

void tst_MovieBundle::refusesNativeCode()
{
    QFETCH(QByteArray, bytes);
    QString error;
    QVERIFY(!MovieBundle::read(bytes, &error));
    QVERIFY2(error.contains(QLatin1String("native")), qPrintable(error));
}

void tst_MovieBundle::refusesBadManifest_data()
{
    QTest::addColumn<QByteArray>("manifest");
    QTest::addColumn<QString>("why");
    QTest::newRow("not json") << QByteArray("{stage") << "JSON";
    QTest::newRow("array") << QByteArray("[1,2]") << "JSON";
    QTest::newRow("root with scheme") << QByteArray(R"({"root":"file:///etc/x.qml"})") << "outside";
    QTest::newRow("root climbs out") << QByteArray(R"({"root":"../x.qml"})") << "outside";
    QTest::newRow("bad type") << QByteArray(R"({"types":["lower"]})") << "type";
    QTest::newRow("bad module") << QByteArray(R"({"module":"a b"})") << "module";
}

void tst_MovieBundle::refusesBadManifest()
{
    QFETCH(QByteArray, manifest);
    QFETCH(QString, why);
    QString error;
    QVERIFY(!MovieBundle::read(
        BundleWriter().add(QStringLiteral("main.qml"), "Item {}").add(QStringLiteral("movie.json"), manifest).write(),
        &error));
    QVERIFY2(error.contains(why), qPrintable(error));
}

void tst_MovieBundle::refusesWhatTheIndexWouldMake_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    {
        // Folders nested 31 deep under one 65,535-character name: each file's
        // path alone would be 4 MB.
        const QString huge(65535, u'd');
        QString folder;
        for (int i = 0; i < 31; ++i)
            folder += huge + u'/';
        BundleWriter w;
        w.add(QStringLiteral("main.qml"), "Item {}");
        for (int i = 0; i < 100; ++i)
            w.add(folder + QStringLiteral("f%1.txt").arg(i), "x");
        QTest::newRow("deep folders of one huge name") << w.write() << "name is longer";
    }
    QTest::newRow("name of 256 characters")
        << BundleWriter().add(QStringLiteral("main.qml"), "Item {}").add(QString(256, u'n'), "x").write()
        << "name is longer";
    {
        // Five folders of 200 characters and a file of 20: 1,025 in all.
        QString path;
        for (int i = 0; i < 5; ++i)
            path += QString(200, QChar(u'a' + i)) + u'/';
        path += QString(20, u'f');
        QTest::newRow("path of 1,025 characters")
            << BundleWriter().add(QStringLiteral("main.qml"), "Item {}").add(path, "x").write() << "path is longer";
    }
    {
        // 5,000 files of about 1,000 characters each: 5 million in all.
        QString folder;
        for (int i = 0; i < 4; ++i)
            folder += QString(245, QChar(u'a' + i)) + u'/';
        BundleWriter w;
        w.add(QStringLiteral("main.qml"), "Item {}");
        for (int i = 0; i < 5000; ++i)
            w.add(folder + QStringLiteral("f%1").arg(i, 5, 10, QChar(u'0')), "x");
        QTest::newRow("paths of 5 million characters") << w.write() << "paths together";
    }
    {
        // Five small zlib entries that each claim 60 MiB: 300 MiB once read.
        BundleWriter w;
        w.add(QStringLiteral("main.qml"), "Item {}");
        for (int i = 0; i < 5; ++i)
            w.add(QStringLiteral("big%1.bin").arg(i), QByteArray(64, char('a' + i)), BundleWriter::Zlib);
        QByteArray bytes = w.write();
        for (int i = 0; i < 5; ++i)
            patch32(bytes, bytes.indexOf(qCompress(QByteArray(64, char('a' + i)))), 60 * 1024 * 1024);
        QTest::newRow("files of 300 MiB in all") << bytes << "together are larger";
    }
}

void tst_MovieBundle::readsUpToTheBounds()
{
    // A name of 255 characters and a path of exactly 1,024 are read.
    QString path;
    for (int i = 0; i < 3; ++i)
        path += QString(255, QChar(u'a' + i)) + u'/';
    path += QString(250, u'd') + u'/' + QString(5, u'f');
    QCOMPARE(path.size(), 1024);
    QString error;
    const auto bundle = MovieBundle::read(
        BundleWriter().add(QStringLiteral("main.qml"), "Item {}").add(path, "x").write(), &error);
    QVERIFY2(bundle, qPrintable(error));
    QCOMPARE(*bundle->file(path, &error), QByteArray("x"));
}

QTEST_GUILESS_MAIN(tst_MovieBundle)
#include "tst_moviebundle.moc"
