#include "utils/PathUtils.h"
#include "utils/UrlValue.h"

#include <QtTest>

// A null QString in a row stands for an absent operand.
class tst_PathUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void join_data();
    void join();
    void isRelativeUrl_data();
    void isRelativeUrl();
    void rootTailSchemeHost_data();
    void rootTailSchemeHost();
    void getRootUrl_data();
    void getRootUrl();
    void getLastFolder_data();
    void getLastFolder();
    void params_data();
    void params();
    void canonicalizeUrl_data();
    void canonicalizeUrl();
    void urlValueEncoding_data();
    void urlValueEncoding();
};

void tst_PathUtils::join_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("joined");
    const auto row = [](const char *name, const QString &a, const QString &b, const QString &out) {
        QTest::newRow(name) << a << b << out;
    };
    row("slash both sides", QStringLiteral("https://h/"), QStringLiteral("/a"), QStringLiteral("https://h/a"));
    row("no slash", QStringLiteral("https://h"), QStringLiteral("a"), QStringLiteral("https://h/a"));
    row("slash left", QStringLiteral("a/"), QStringLiteral("b"), QStringLiteral("a/b"));
    row("slash right", QStringLiteral("a"), QStringLiteral("/b"), QStringLiteral("a/b"));
    row("empty right adds slash", QStringLiteral("a"), QStringLiteral(""), QStringLiteral("a/"));
    row("empty right keeps slash", QStringLiteral("a/"), QStringLiteral(""), QStringLiteral("a/"));
    row("absent right", QStringLiteral("a"), QString(), QStringLiteral("a/"));
    row("empty left", QStringLiteral(""), QStringLiteral("b"), QStringLiteral("b"));
    row("absent left keeps right", QString(), QStringLiteral("/b"), QStringLiteral("/b"));
    row("only one slash dropped", QStringLiteral("x//"), QStringLiteral("//y"), QStringLiteral("x///y"));
    row("backslash is a character", QStringLiteral("a\\"), QStringLiteral("b"), QStringLiteral("a\\/b"));
}

void tst_PathUtils::join()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(QString, joined);
    QCOMPARE(PathUtils::join(a, b), joined);
    QCOMPARE(PathUtils::concatenate(a, b), joined);
}

void tst_PathUtils::isRelativeUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("relative");
    QTest::newRow("plain path") << "games/x/game.xml" << true;
    QTest::newRow("marker inside query") << "games/x?back=http://y" << false;
    QTest::newRow("upper-case scheme") << "HTTP://X/a" << true;
    QTest::newRow("file with two slashes") << "file://h/x" << true;
    QTest::newRow("file with three slashes") << "file:///x" << false;
    QTest::newRow("wss") << "wss://h/ws" << false;
    QTest::newRow("ws") << "ws://h/ws" << false;
    QTest::newRow("https") << "https://h/" << false;
    QTest::newRow("storage prefix") << PathUtils::StoragePrefix + QStringLiteral("config.xml") << false;
    QTest::newRow("app prefix") << PathUtils::AppPrefix + QStringLiteral("main.swf") << false;
}

void tst_PathUtils::isRelativeUrl()
{
    QFETCH(QString, text);
    QFETCH(bool, relative);
    QCOMPARE(PathUtils::isRelativeUrl(text), relative);
    QCOMPARE(PathUtils::joinIfTailRel(QStringLiteral("https://r/"), text),
             relative ? QStringLiteral("https://r/") + text : text);
}

void tst_PathUtils::rootTailSchemeHost_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("remote");
    QTest::newRow("port path query") << "https://h:8443/a/b?c=1" << "https://h:8443/" << "a/b?c=1" << "https" << "h:8443" << true;
    QTest::newRow("bare host") << "https://h" << "https://h/" << "" << "https" << "h" << true;
    QTest::newRow("http slash only") << "http://h/" << "http://h/" << "" << "http" << "h" << true;
    QTest::newRow("wss") << "wss://h:9443/ws" << "/" << "ss://h:9443/ws" << "wss" << "h:9443" << false;
    QTest::newRow("colon slash after first slash") << "host/x:/y" << "/" << "ost/x:/y" << "" << "" << false;
    QTest::newRow("relative") << "a/b" << "/" << "/b" << "" << "" << false;
}

void tst_PathUtils::rootTailSchemeHost()
{
    QFETCH(QString, url);
    QFETCH(QString, root);
    QFETCH(QString, tail);
    QFETCH(QString, scheme);
    QFETCH(QString, host);
    QFETCH(bool, remote);
    QCOMPARE(PathUtils::getRoot(url), root);
    QCOMPARE(PathUtils::getTail(url), tail);
    QCOMPARE(PathUtils::getScheme(url), scheme);
    QCOMPARE(PathUtils::getHostWithPort(url), host);
    QCOMPARE(PathUtils::isRemoteUrl(url), remote);
}

void tst_PathUtils::getRootUrl_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rootUrl");
    QTest::newRow("https with path") << "see https://h:1/a/b" << "https://h:1/";
    QTest::newRow("file three slashes") << "file:///x/y" << "file:///x/";
    QTest::newRow("no slash after host") << "https://h" << "";
    QTest::newRow("no scheme") << "h/a/b" << "";
    QTest::newRow("white space breaks the run") << "ws://a b/c" << "";
}

void tst_PathUtils::getRootUrl()
{
    QFETCH(QString, text);
    QFETCH(QString, rootUrl);
    QCOMPARE(PathUtils::getRootUrl(text), rootUrl);
}

void tst_PathUtils::getLastFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::newRow("absent") << QString() << "";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("slashes") << "games/slots/game.xml" << "slots";
    QTest::newRow("trailing slash") << "games/slots/" << "slots";
    QTest::newRow("backslash wins") << "C:\\games\\slots\\main.swf" << "slots";
    QTest::newRow("one piece") << "game.xml" << "game.xml";
}

void tst_PathUtils::getLastFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QCOMPARE(PathUtils::getLastFolder(path), folder);
}

void tst_PathUtils::params_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("withParam");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("no query") << "game.xml" << "game.xml?v=12" << "game.xml";
    QTest::newRow("query") << "game.xml?x=1" << "game.xml?x=1&v=12" << "game.xml";
    QTest::newRow("query at start is kept") << "?a=1" << "?a=1&v=12" << "?a=1";
    QTest::newRow("endpoint") << "wss://h/ws?a=1" << "wss://h/ws?a=1&v=12" << "wss://h/ws";
}

void tst_PathUtils::params()
{
    QFETCH(QString, url);
    QFETCH(QString, withParam);
    QFETCH(QString, trimmed);
    QCOMPARE(PathUtils::addParam(url, QStringLiteral("v"), QStringLiteral("12")), withParam);
    QCOMPARE(PathUtils::trimParams(url), trimmed);
    // Nothing is encoded here: callers encode outside values themselves.
    QCOMPARE(PathUtils::addParam(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("x&y z")),
             QStringLiteral("a?k=x&y z"));
}

void tst_PathUtils::canonicalizeUrl_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("sep");
    QTest::addColumn<QString>("canonical"); // null: fails
    const QString fails;
    QTest::newRow("dot") << "a/./b" << "/" << "a/b";
    QTest::newRow("two dot-dots") << "a/b/../../c" << "/" << "c";
    // The host is an ordinary piece: removing it with ".." joins the rest.
    QTest::newRow("host is not protected") << "http://h/../x" << "/" << "http://x";
    QTest::newRow("to empty") << "a/.." << "/" << "";
    QTest::newRow("dot then dot-dot") << "a/b/./../c" << "/" << "a/c";
    QTest::newRow("leading dot-dot") << "../a" << "/" << fails;
    QTest::newRow("dot-dot past the start") << "a/../../b" << "/" << fails;
    QTest::newRow("other separator") << "a\\b\\..\\c" << "\\" << "a\\c";
    QTest::newRow("absent") << QString() << "/" << fails;
}

void tst_PathUtils::canonicalizeUrl()
{
    QFETCH(QString, url);
    QFETCH(QString, sep);
    QFETCH(QString, canonical);
    const Checked<QString> result = PathUtils::canonicalizeUrl(url, sep);
    if (canonical.isNull()) {
        QVERIFY(!result.ok());
        QCOMPARE(result.error, QStringLiteral("The specified URL is invalid"));
    } else {
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(result.value, canonical);
    }
}

void tst_PathUtils::urlValueEncoding_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("encoded");
    QTest::addColumn<QString>("component");
    QTest::newRow("url-safe stays") << "Abc-123_x.y~" << "Abc-123_x.y~" << "Abc-123_x.y~";
    QTest::newRow("query breakers") << "a&b=c?d#e" << "a%26b%3Dc%3Fd%23e" << "a%26b%3Dc%3Fd%23e";
    QTest::newRow("path breakers") << "../x/y" << "..%2Fx%2Fy" << "..%2Fx%2Fy";
    QTest::newRow("space and plus") << "a b+c" << "a%20b%2Bc" << "a%20b%2Bc";
    QTest::newRow("base64 signature") << "q/w+e==" << "q%2Fw%2Be%3D%3D" << "q%2Fw%2Be%3D%3D";
    QTest::newRow("unicode as utf-8") << QString::fromUtf8("€") << "%E2%82%AC" << "%E2%82%AC";
    QTest::newRow("component keeps marks") << "(a)!*'" << "%28a%29%21%2A%27" << "(a)!*'";
}

void tst_PathUtils::urlValueEncoding()
{
    QFETCH(QString, value);
    QFETCH(QString, encoded);
    QFETCH(QString, component);
    QCOMPARE(UrlValue::encode(value), encoded);
    QCOMPARE(UrlValue::encodeComponent(value), component);
}

QTEST_GUILESS_MAIN(tst_PathUtils)
#include "tst_pathutils.moc"
