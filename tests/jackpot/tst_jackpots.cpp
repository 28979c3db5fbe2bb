// Jackpot amounts for the bar, the updates held back until the bar is set
// up, and the win clip over the game: its parts, keys, scaling and failures.

#include "amf/DecimalAmount.h"
#include "controls/QuickScene.h"
#include "lobby/FormatterFactory.h"
#include "lobby/jackpot/JackpotCents.h"
#include "lobby/jackpot/JackpotFeed.h"
#include "lobby/jackpot/WinClip.h"
#include "lobby/panels/Util.h"
#include "platform/movies/Movie.h"
#include "platform/movies/MovieEngine.h"
#include "support/QmlModules.h"
#include "support/TestHttpServer.h"
#include "utils/ResourceManager.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An unreadable file gives an empty array and no failure here, so a wrong folder shows up later,
// in a test whose clip does not load.
QByteArray clip(const char *name)
{
    QFile file(QStringLiteral(QL_CLIPS_DIR "/") + QString::fromLatin1(name) + QStringLiteral(".swf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parse result is dereferenced unchecked, so the text has to be a valid decimal.
DecimalAmount dec(const char *text)
{
    return *DecimalAmount::parse(QString::fromLatin1(text));
}

struct ClipFixture
{
    // The server's own folder is made a network root so that the clips may load from it.
    // Separators, button label, group and resources are all in place before a test can call
    // show().
    ClipFixture()
    {
        for (const char *name : {"clip", "clipnoname", "clipbroken"})
            server.route(QStringLiteral("/flex-frontend/%1.swf").arg(QLatin1String(name)),
                         TestHttpServer::Reply::ok(clip(name), "application/octet-stream"));
        server.route(QStringLiteral("/flex-frontend/missing.swf"), TestHttpServer::Reply::withStatus(404));
        scene.movies().setNetworkRoots({server.url(QStringLiteral("/flex-frontend/"))});
        group = scene.create("Item { width: 800; height: 600 }");
        texts.addTexts(QStringLiteral("en_US"), FormatterFactory::Bundle,
                       {{QStringLiteral("DECIMAL_SEPARATOR"), QStringLiteral(".")},
                        {QStringLiteral("THOUSANDS_SEPARATOR"), QStringLiteral(",")}});
        texts.addTexts(QStringLiteral("en_US"), QStringLiteral("client"),
                       {{QStringLiteral("CONTINUE_BUTTON_LABEL"), QStringLiteral("Continue")}});
        winClip.setGroup(group);
        winClip.setResources(&texts);
    }

    // True if showingChanged comes from the event loop within ten seconds. The spy is attached
    // before the call, but an emission inside show() itself would not end the wait, and a clip
    // that fails costs the full ten seconds.
    bool show(const char *name, const QString &jackpot = QStringLiteral("Grand"))
    {
        QSignalSpy showing(&winClip, &WinClip::showingChanged);
        winClip.show(server.url(QStringLiteral("/flex-frontend/%1.swf").arg(QLatin1String(name))), jackpot,
                     dec("1234.5"), QStringLiteral("EUR"));
        return showing.wait(10000);
    }

    // The cast gives null unless the clip's root is a Movie, so parts are looked up after show()
    // has succeeded.
    QQuickItem *part(const char *name) const
    {
        return Util::findControlByName(qobject_cast<Movie *>(winClip.clipRoot()), QString::fromLatin1(name));
    }

    TestHttpServer server;
    QuickScene scene{800, 600};
    QQuickItem *group = nullptr;
    ResourceManager texts;
    // Last member, so it is destroyed first, while the movie engine and the texts it was given
    // pointers to still exist.
    WinClip winClip{&scene.movies()};
};

} // namespace

class TstJackpots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QuickScene::registerTypes();
        registerQmlModules<QmlModule::PlatformCore>();
    }

    void cents_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("cents");
        // Times one hundred this is 123456.7, and the rest is cut off, not rounded. The negative
        // twin gives -123456 and not -123457, so the cut goes toward zero.
        QTest::newRow("fraction truncated") << "1234.567" << 123456;
        QTest::newRow("negative toward zero") << "-1234.567" << -123456;
        QTest::newRow("whole") << "5" << 500;
        // A positive exponent means 12000 whole units, hence 1200000 cents.
        QTest::newRow("scale below zero") << "12E+3" << 1200000;
        QTest::newRow("tiny") << "0.009" << 0;
        // Exactly the largest 32-bit int in cents. One cent more would be 2147483648, which does
        // not fit, so the result stays at the limit instead of wrapping to a negative amount.
        QTest::newRow("largest that fits") << "21474836.47" << 2147483647;
        QTest::newRow("one cent more saturates") << "21474836.48" << 2147483647;
        QTest::newRow("far past saturates") << "1E+30" << 2147483647;
        // The lower limit mirrors the upper one: -2147483647, one above the smallest int.
        QTest::newRow("far below saturates") << "-99999999999" << -2147483647;
        QTest::newRow("deep scale") << "1E-300" << 0;
    }

    void cents()
    {
        QFETCH(QString, amount);
        QFETCH(int, cents);
        QCOMPARE(jackpot::amountToCents(*DecimalAmount::parse(amount)), cents);
    }

    void clipPathOnIos_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ios");
        QTest::addColumn<QString>("result");
        // The prefix goes on the file name after the folder, not in front of the whole path. An
        // empty path must stay empty and not turn into a bare prefix.
        QTest::newRow("default path") << "assets/jackpot-win.swf" << true << "assets/ios-jackpot-win.swf";
        QTest::newRow("no folder") << "win.swf" << true << "ios-win.swf";
        QTest::newRow("empty stays empty") << "" << true << "";
        QTest::newRow("elsewhere as is") << "assets/jackpot-win.swf" << false << "assets/jackpot-win.swf";
    }

    void clipPathOnIos()
    {
        QFETCH(QString, path);
        QFETCH(bool, ios);
        QFETCH(QString, result);
        QCOMPARE(WinClip::clipPath(path, ios), result);
    }

    // Name and amount are both escaped before they go between the font tags, so a name such as
    // <i>Mega</i> appears as written and cannot change the markup around it.
    void fallbackMarkupEscapesServerTexts()
    {
        const QString markup = WinClip::fallbackMarkup(QStringLiteral("<i>Mega</i> & Co"),
                                                       QStringLiteral("1.00 <EUR>"));
        QCOMPARE(markup, QStringLiteral("<b><font color=\"#d95240\" face=\"Arial\" size=\"38\">&lt;i&gt;Mega&lt;/i&gt; &amp; Co: </font>"
                                        "<font color=\"#adcf3d\" face=\"Arial\" size=\"38\">1.00 &lt;EUR&gt;!</font></b>"));
    }

    void clipWithEveryPart()
    {
        ClipFixture f;
        QVERIFY(f.show("clip", QStringLiteral("Grand <b>")));
        QVERIFY(f.winClip.isShowing());
        QCOMPARE(f.part("_jackpotNameText")->property("text").toString(), QStringLiteral("Grand &lt;b&gt;"));
        // 1234.5 is padded to two decimals and grouped with the separators the fixture added, and
        // the currency follows after a space.
        QCOMPARE(f.part("_jackpotAmountText")->property("text").toString(), QStringLiteral("1,234.50 EUR"));
        // 0 is NoWrap in Qt Quick's text items, so the amount stays on one line.
        QCOMPARE(f.part("_jackpotAmountText")->property("wrapMode").toInt(), 0);
        auto *button = f.part("_closeButton");
        // The label is the second child of the button's up state; its text comes from the client
        // bundle and replaces whatever the clip carries.
        auto *up = qvariant_cast<QQuickItem *>(button->property("upState"));
        QCOMPARE(up->childItems().at(1)->property("text").toString(), QStringLiteral("Continue"));
        // The authored 400 x 300 stage scaled into 800 x 600, centred.
        QCOMPARE(f.winClip.holder()->scale(), 2.0);
        // The smaller ratio wins: 400 / 400 is 1 and 600 / 300 is 2, so the scale is 1 and the
        // whole stage still fits.
        f.winClip.rescale({400, 600});
        QCOMPARE(f.winClip.holder()->scale(), 1.0);
        f.winClip.rescale({800, 600});
        const QImage picture = f.scene.grab(QStringLiteral("jackpot-winclip"));
        QVERIFY(!picture.isNull());

        QSignalSpy finished(&f.winClip, &WinClip::finished);
        // A QPointer turns null when its object is deleted. The holder is gone as soon as the
        // click returns, but the clip's root may need turns of the event loop, hence the waiting
        // check further down.
        QPointer<QQuickItem> root = f.winClip.clipRoot();
        QMetaObject::invokeMethod(button, "clicked");
        QCOMPARE(finished.count(), 1);
        QVERIFY(!f.winClip.isShowing());
        QVERIFY(!f.winClip.holder());
        QTRY_VERIFY(!root); // the clip is released once closed
        // Closing again finds nothing open, and finished must not be raised a second time for one
        // showing.
        QMetaObject::invokeMethod(&f.winClip, "close");
        QCOMPARE(finished.count(), 1);
    }

    void keysClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::newRow("enter") << int(Qt::Key_Return) << true;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << true;
        QTest::newRow("space") << int(Qt::Key_Space) << true;
        QTest::newRow("escape") << int(Qt::Key_Escape) << true;
        QTest::newRow("other") << int(Qt::Key_A) << false;
    }

    void keysClose()
    {
        QFETCH(int, key);
        QFETCH(bool, closes);
        ClipFixture f;
        f.scene.grab(); // the window is shown, so it has the key events
        QVERIFY(f.show("clip"));
        QSignalSpy finished(&f.winClip, &WinClip::finished);
        QTest::keyClick(f.scene.window(), Qt::Key(key));
        if (closes)
            QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(f.winClip.isShowing(), !closes);
        // The ignored key has left the clip open. A count of exactly 1 after this explicit close
        // also shows that the key raised no finished of its own.
        if (!closes) {
            QMetaObject::invokeMethod(&f.winClip, "close");
            QCOMPARE(finished.count(), 1);
        }
    }

    // With no name part in the clip, name and amount go together into the amount part as the
    // fallback markup, so the name is not lost.
    void clipWithoutNameUsesTheFallback()
    {
        ClipFixture f;
        QVERIFY(f.show("clipnoname", QStringLiteral("Mega")));
        QCOMPARE(f.part("_jackpotAmountText")->property("text").toString(),
                 WinClip::fallbackMarkup(QStringLiteral("Mega"), QStringLiteral("1,234.50 EUR")));
    }

    void unusableClipsStillFinish_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("engine");
        QTest::newRow("missing close button") << "clipbroken" << true;
        QTest::newRow("not found") << "missing" << true;
        QTest::newRow("no engine to show it with") << "clip" << false;
    }

    void unusableClipsStillFinish()
    {
        QFETCH(QString, name);
        QFETCH(bool, engine);
        ClipFixture f;
        WinClip engineless(nullptr);
        // Both cases run the same steps. The second object has no movie engine, so it cannot load
        // even a good clip and must still report finished.
        WinClip &winClip = engine ? f.winClip : engineless;
        winClip.setGroup(f.group);
        QSignalSpy finished(&winClip, &WinClip::finished);
        QSignalSpy showing(&winClip, &WinClip::showingChanged);
        winClip.show(f.server.url(QStringLiteral("/flex-frontend/") + name + QStringLiteral(".swf")),
                     QStringLiteral("Grand"), dec("1"), QStringLiteral("EUR"));
        // Never from inside the show call itself.
        QCOMPARE(finished.count(), 0);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        // An unusable clip never enters the showing state, so finished is the one signal here that
        // lets the game go on.
        QCOMPARE(showing.count(), 0);
        QVERIFY(!winClip.isActive());
        // A release afterwards reports nothing more.
        winClip.release();
        QCOMPARE(finished.count(), 1);
    }

    void clipFromALocalFileIsRefused()
    {
        // The same clip on disk, in a folder modules may read (the cache):
        // it is never loaded, and the game goes on as for a missing clip.
        ClipFixture f;
        QTemporaryDir cache;
        QFile copy(cache.filePath(QStringLiteral("clip.swf")));
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.write(clip("clip"));
        // Closing writes out the buffered bytes, so the file is complete before its address is
        // handed over.
        copy.close();
        // Making the folder a permitted local root rules out the folder as the reason for the
        // refusal; what remains is that the address is not http(s).
        f.scene.movies().setLocalRoots({cache.path()});
        QSignalSpy finished(&f.winClip, &WinClip::finished);
        QSignalSpy showing(&f.winClip, &WinClip::showingChanged);
        // Has to be set before the warning comes. QtTest also fails the test if the expected
        // message never appears, so this checks the reason given.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("win clip not shown.*http\\(s\\) only")));
        f.winClip.show(QUrl::fromLocalFile(copy.fileName()), QStringLiteral("Grand"), dec("1"), QStringLiteral("EUR"));
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(showing.count(), 0);
        QVERIFY(!f.winClip.isActive());
    }

    // Unlike close(), release() takes the clip down silently: showing ends, but nobody is told
    // that it finished.
    void releaseReportsNothing()
    {
        ClipFixture f;
        QVERIFY(f.show("clip"));
        QSignalSpy finished(&f.winClip, &WinClip::finished);
        f.winClip.release();
        QVERIFY(!f.winClip.isShowing());
        QCOMPARE(finished.count(), 0);
    }

    // While the bar is not set up, update() keeps each call in arrival order and returns true.
    // Amounts are stored already cut to cents, so 1234.567 is held as 123456.
    void updatesWaitForTheBar()
    {
        JackpotFeed feed;
        QObject a, b;
        a.setProperty("id", 1);
        a.setProperty("name", QStringLiteral("Mini"));
        a.setProperty("amount", QVariant::fromValue(dec("10.5")));
        b.setProperty("id", 2);
        b.setProperty("name", QStringLiteral("Grand"));
        b.setProperty("amount", QVariant::fromValue(dec("1234.567")));
        QVERIFY(feed.update(&a));
        QVERIFY(feed.update(&b));
        QVERIFY(feed.update(&a)); // duplicates are kept
        const QList<JackpotFeed::Update> pending = feed.pending();
        QCOMPARE(pending.size(), 3);
        QCOMPARE(pending.at(1).cents, 123456);
        QCOMPARE(pending.at(2).name, QStringLiteral("Mini"));
        feed.replay(); // no bar: nothing to call, the list stays
        QVERIFY(feed.hasPending());
        // Once there can be no bar, the held updates are dropped and later ones are turned away
        // with false, so the list cannot grow with nobody to take it.
        feed.setBarImpossible(true);
        QVERIFY(!feed.hasPending());
        QVERIFY(!feed.update(&a));
        QVERIFY(!feed.hasPending());
    }
};

// The clips are drawn in a window and take key events, so this program needs the full GUI
// application.
QTEST_MAIN(TstJackpots)
#include "tst_jackpots.moc"
