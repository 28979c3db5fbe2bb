#include "support/FakeRuntimeFacts.h"
#include "support/ScriptedPageBridge.h"
#include "utils/Platform.h"

#include <QtTest>

class tst_Platform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void platformTests_data();
    void platformTests();
    void platformCodeComesFromTheEnvironmentFirst();
    void timeZoneText_data();
    void timeZoneText();
    void infoOnTheAppRuntime();
    void infoInAWebPageWithoutBridge();
    void infoFromThePageBridge_data();
    void infoFromThePageBridge();
    void infoValuesAreInsertedAsTheyAre();
};

void tst_Platform::platformTests_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("flags"); // A I W M L mobile outdated
    QTest::newRow("android") << "AND 32,0" << "A....mo";
    QTest::newRow("ios") << "IOS 32,0" << ".I...mo";
    QTest::newRow("windows") << "WIN 32,0" << "..W....";
    QTest::newRow("mac") << "MAC 32,0" << "...M...";
    QTest::newRow("linux") << "LNX 6,4" << "....L.o";
    QTest::newRow("code anywhere") << "x WIN" << "..W....";
    QTest::newRow("case-sensitive") << "win 1" << ".......";
}

void tst_Platform::platformTests()
{
    QFETCH(QString, version);
    QFETCH(QString, flags);
    FakeRuntimeFacts facts;
    facts.versionText = version;
    const QString got = QString::fromLatin1(Platform::isAndroid() ? "A" : ".")
                        + QLatin1String(Platform::isIOS() ? "I" : ".")
                        + QLatin1String(Platform::isWindows() ? "W" : ".")
                        + QLatin1String(Platform::isMacintosh() ? "M" : ".")
                        + QLatin1String(Platform::isLinux() ? "L" : ".")
                        + QLatin1String(Platform::isMobile() ? "m" : ".")
                        + QLatin1String(Platform::isFlashPlayerOutdated() ? "o" : ".");
    QCOMPARE(got, flags);
}

void tst_Platform::platformCodeComesFromTheEnvironmentFirst()
{
    SystemRuntimeFacts system;
    qputenv("QL_PLATFORM_CODE", "and");
    QCOMPARE(RuntimeFacts::platformCode(), QStringLiteral("AND"));
    QVERIFY(system.version().startsWith(QLatin1String("AND ")));
    QVERIFY(Platform::isAndroid()); // no fake installed: the system facts answer
    qunsetenv("QL_PLATFORM_CODE");
#ifdef Q_OS_LINUX
    QCOMPARE(RuntimeFacts::platformCode(), QStringLiteral("LNX"));
    QVERIFY(Platform::isLinux());
#endif
}

void tst_Platform::timeZoneText_data()
{
    QTest::addColumn<int>("offset"); // UTC minus local, minutes
    QTest::addColumn<QString>("text");
    QTest::newRow("UTC+3") << -180 << "GMT 0300";
    QTest::newRow("UTC+5:30") << -330 << "GMT 0530";
    QTest::newRow("UTC+5:45") << -345 << "GMT 0545";
    QTest::newRow("UTC-3:30") << 210 << "GMT-0330";
    QTest::newRow("UTC-5") << 300 << "GMT-0500";
    QTest::newRow("UTC") << 0 << "GMT-0000";
    QTest::newRow("UTC+14") << -840 << "GMT 1400";
    QTest::newRow("UTC-0:30") << 30 << "GMT-0030";
}

void tst_Platform::timeZoneText()
{
    QFETCH(int, offset);
    QFETCH(QString, text);
    QCOMPARE(Platform::timeZoneText(offset), text);
    FakeRuntimeFacts facts;
    facts.timeZoneMinutes = offset;
    QString encoded = text;
    encoded.replace(QStringLiteral(" "), QStringLiteral("%20"));
    QVERIFY2(Platform::info().startsWith(QLatin1String("TZ=") + encoded + QStringLiteral("&UA=")),
             qPrintable(Platform::info()));
}

void tst_Platform::infoOnTheAppRuntime()
{
    FakeRuntimeFacts facts;
    facts.versionText = QStringLiteral("AND 32,0,0,1");
    facts.manufacturerText = QStringLiteral("Android Acme");
    facts.osText = QStringLiteral("Android 13");
    facts.languageList = {QStringLiteral("ru-RU"), QStringLiteral("en-US")};
    facts.languageCode = QStringLiteral("ru");
    facts.screen = {1080, 2400};
    facts.appSize = {799.5, 600.4};
    facts.timeZoneMinutes = -180;
    facts.uptime = 12999;
    QCOMPARE(Platform::info(), QStringLiteral("TZ=GMT%200300&UA=Air%20Mobile GAME (lg[ru-RU,en-US] GR[800x600])&L=ru-RU"
                                              "&M=Android Acme&V=AND 32,0,0,1&OS=Android 13&R=1080x2400&DP=12"));
    facts.languageList.clear();
    QVERIFY(Platform::info().contains(QLatin1String("GAME (lg[] GR[800x600])&L=ru&M=")));
    // The seconds follow the runtime's own clock.
    facts.uptime = 13000;
    QVERIFY(Platform::info().endsWith(QLatin1String("&DP=13")));
}

void tst_Platform::infoInAWebPageWithoutBridge()
{
    FakeRuntimeFacts facts;
    facts.installedApp = false;
    facts.languageCode = QStringLiteral("es");
    facts.appSize = {1024, 768};
    const QString info = Platform::info();
    QVERIFY2(info.startsWith(QLatin1String("TZ=GMT-0000&UA= GAME (lg[] GR[1024x768])&L=es&M=")), qPrintable(info));
}

void tst_Platform::infoFromThePageBridge_data()
{
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<QString>("opening");
    QTest::newRow("text") << QVariant(QStringLiteral("TZ=GMT-0100&UA=Firefox")) << "TZ=GMT-0100&UA=Firefox";
    QTest::newRow("no answer") << QVariant() << "";
    QTest::newRow("not text") << QVariant(42) << "";
}

void tst_Platform::infoFromThePageBridge()
{
    QFETCH(QVariant, answer);
    QFETCH(QString, opening);
    FakeRuntimeFacts facts;
    facts.installedApp = false;
    facts.uptime = 61500;
    ScriptedPageBridge page;
    PageBridge::setCurrent(&page);
    page.answer(QStringLiteral("getClientInfo"), answer);
    QCOMPARE(Platform::info(), opening + QStringLiteral("&M=Quaylight linux&V=LNX 6,4,2,0&DP=61"));
    QCOMPARE(page.calls().size(), 1);
    QVERIFY(!page.calls().first().packed); // called with no argument at all
    PageBridge::setCurrent(nullptr);
}

void tst_Platform::infoValuesAreInsertedAsTheyAre()
{
    FakeRuntimeFacts facts;
    facts.manufacturerText = QStringLiteral("A&B %1 (x)");
    facts.osText = QStringLiteral("%2");
    const QString info = Platform::info();
    QVERIFY2(info.contains(QLatin1String("&M=A&B %1 (x)&V=")) && info.contains(QLatin1String("&OS=%2&R=")),
             qPrintable(info));
}

QTEST_GUILESS_MAIN(tst_Platform)
#include "tst_platform.moc"
