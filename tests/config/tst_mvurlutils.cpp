/*
 * Checks the URL helpers of MvUrlUtils, plus MvUtils::extractJson, as text functions: strings go
 * in, strings come out, and nothing is fetched. Most tests are driven by tables, where a _data
 * slot gives the rows and its namesake compares the helper's result with the row. The app URL and
 * the root URL are static state that outlives a test, so a test sets what it needs first and
 * cleanup() resets both. Helpers that can refuse return a Checked, of which the error text or the
 * value is then compared.
 */
#include "config/MvUrlUtils.h"

#include <QtTest>

class tst_MvUrlUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void parseUrlVars_data();
    void parseUrlVars();
    void rootUrlIsTakenFromAppUrlOnceThenKept();
    void resourceUrls();
    void profileUrlIsHttpUnderTheRootsOrigin_data();
    void profileUrlIsHttpUnderTheRootsOrigin();
    void appContext_data();
    void appContext();
    void extractJson_data();
    void extractJson();
};

// QtTest runs this after every test function and every data row. Clearing the app URL alone would
// not do: a root derived from it is remembered, so the root of one row would answer for the app
// URL of the next.
void tst_MvUrlUtils::cleanup()
{
    MvUrlUtils::setAppUrl(QString());
    MvUrlUtils::unsetRootUrl();
}

void tst_MvUrlUtils::parseUrlVars_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("required");
    QTest::addColumn<QVariantMap>("vars"); // empty with fails
    QTest::addColumn<bool>("fails");
    // fails defaults to false, so a row that parses ends with its expected map. A failing row
    // passes an empty map, which is not compared.
    const auto row = [](const char *name, const QString &url, const QStringList &required, const QVariantMap &vars,
                        bool fails = false) { QTest::newRow(name) << url << required << vars << fails; };
    row("no query", QStringLiteral("wss://h/ws"), {}, {}, true);
    row("required empty", QStringLiteral("wss://h/ws?token="), {QStringLiteral("token")}, {}, true);
    // The query does hold a pair, sign=s, but a name listed in required must be there with a
    // value. The row before shows that token= with nothing behind it counts as absent too.
    row("required absent", QStringLiteral("wss://h/ws?sign=s"), {QStringLiteral("token")}, {}, true);
    row("empty value without required", QStringLiteral("wss://h/ws?token="), {},
        {{QStringLiteral("token"), QStringLiteral("")}});
    // Form encoding has two meanings for the plus: a bare + is a space, %2B is a real plus. The
    // bare ones must be replaced before the percent decoding, or a%2Bb+c would end as "a b c"
    // instead of "a+b c".
    row("form decoding", QStringLiteral("x?token=a%2Bb+c&sign=%3D%3D"),
        {QStringLiteral("token"), QStringLiteral("sign")},
        {{QStringLiteral("token"), QStringLiteral("a+b c")}, {QStringLiteral("sign"), QStringLiteral("==")}});
    row("first of a repeated name", QStringLiteral("x?a=1&a=2"), {}, {{QStringLiteral("a"), QStringLiteral("1")}});
    row("pair without equals", QStringLiteral("x?flag&b=2"), {},
        {{QStringLiteral("flag"), QStringLiteral("")}, {QStringLiteral("b"), QStringLiteral("2")}});
    row("only the first question mark splits", QStringLiteral("x?back=y?z"), {},
        {{QStringLiteral("back"), QStringLiteral("y?z")}});
}

void tst_MvUrlUtils::parseUrlVars()
{
    QFETCH(QString, url);
    QFETCH(QStringList, required);
    QFETCH(QVariantMap, vars);
    QFETCH(bool, fails);
    const Checked<QVariantMap> result = MvUrlUtils::parseUrlVars(url, required);
    // A failing row ends here. The error text is the same whether the query, a required name or
    // its value is absent.
    if (fails) {
        QCOMPARE(result.error, QStringLiteral("Invalid url [Parameters absent]"));
        return;
    }
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.value, vars);
}

// rootUrl() takes scheme, host and port from the app URL when no root is set, and then keeps that
// text even if the app URL changes. unsetRootUrl() makes the next call derive it again, while
// setRootUrl() puts a text in its place directly.
void tst_MvUrlUtils::rootUrlIsTakenFromAppUrlOnceThenKept()
{
    MvUrlUtils::setAppUrl(QStringLiteral("https://127.0.0.1:8443/flex-frontend/app/main.swf"));
    QCOMPARE(MvUrlUtils::rootUrl(), QStringLiteral("https://127.0.0.1:8443/"));
    MvUrlUtils::setAppUrl(QStringLiteral("https://other/x.swf"));
    QCOMPARE(MvUrlUtils::rootUrl(), QStringLiteral("https://127.0.0.1:8443/")); // kept
    MvUrlUtils::unsetRootUrl();
    QCOMPARE(MvUrlUtils::rootUrl(), QStringLiteral("https://other/"));
    MvUrlUtils::setRootUrl(QStringLiteral(""));
    QCOMPARE(MvUrlUtils::rootUrl(), QStringLiteral("")); // an empty text is a value
}

// makeResUrl() joins a relative path to the root without doubling the slash when the path starts
// with one, and returns an absolute URL as it is.
void tst_MvUrlUtils::resourceUrls()
{
    MvUrlUtils::setRootUrl(QStringLiteral("https://srv/"));
    QCOMPARE(MvUrlUtils::makeResUrl(QStringLiteral("conf.xml")), QStringLiteral("https://srv/conf.xml"));
    QCOMPARE(MvUrlUtils::makeResUrl(QStringLiteral("/assets/a.png")), QStringLiteral("https://srv/assets/a.png"));
    QCOMPARE(MvUrlUtils::makeResUrl(QStringLiteral("https://x/conf.xml")), QStringLiteral("https://x/conf.xml"));
    // getResUrl joins even an absolute path.
    QCOMPARE(MvUrlUtils::getResUrl(QStringLiteral("https://x/conf.xml")),
             QStringLiteral("https://srv/https://x/conf.xml"));
    QCOMPARE(MvUrlUtils::makeUrl(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("a/b"));
}

void tst_MvUrlUtils::profileUrlIsHttpUnderTheRootsOrigin_data()
{
    // Only text is made here: nothing is requested.
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("url"); // "" when refused
    // The port and the folder let the rows tell two rules apart: a relative name lands under
    // /casino/, whereas an absolute URL need only share scheme, host and port, as /p/conf.xml
    // does.
    const QString root = QStringLiteral("https://srv:8443/casino/");
    QTest::newRow("default name") << root << "conf.xml" << "https://srv:8443/casino/conf.xml";
    QTest::newRow("other name") << root << "other.xml" << "https://srv:8443/casino/other.xml";
    QTest::newRow("absolute, same origin") << root << "https://srv:8443/p/conf.xml" << "https://srv:8443/p/conf.xml";
    QTest::newRow("absolute, host in other case") << root << "https://SRV:8443/conf.xml" << "https://SRV:8443/conf.xml";
    QTest::newRow("default port written out") << "https://srv/" << "https://srv:443/conf.xml" << "https://srv:443/conf.xml";
    QTest::newRow("file URL") << root << "file:///etc/passwd" << "";
    // Not a URL to the path helpers: a name under the root, on the server.
    QTest::newRow("file URL, upper case") << root << "FILE:///etc/passwd" << "https://srv:8443/casino/FILE:///etc/passwd";
    QTest::newRow("storage path") << root << "app-storage:/config.xml" << "";
    QTest::newRow("other host") << root << "https://other:8443/conf.xml" << "";
    QTest::newRow("other port") << root << "https://srv:9443/conf.xml" << "";
    QTest::newRow("other scheme") << root << "http://srv:8443/conf.xml" << "";
    QTest::newRow("data URL") << root << "data:text/xml,<config/>" << "https://srv:8443/casino/data:text/xml,<config/>";
    // A relative name takes its scheme from the root, so under a file root even the plain conf.xml
    // is refused.
    QTest::newRow("local root") << "file:///srv/site/" << "conf.xml" << "";
    QTest::newRow("no root") << "" << "conf.xml" << "";
}

void tst_MvUrlUtils::profileUrlIsHttpUnderTheRootsOrigin()
{
    QFETCH(QString, root);
    QFETCH(QString, name);
    QFETCH(QString, url);
    MvUrlUtils::setRootUrl(root);
    const Checked<QString> checked = MvUrlUtils::profileUrl(name);
    // An empty url column stands for a refusal. The value is compared in that case as well, so a
    // refused profile must leave it empty and not hand out the address.
    QCOMPARE(checked.ok(), !url.isEmpty());
    QCOMPARE(checked.value, url);
    if (!checked.ok())
        QVERIFY(checked.error.startsWith(QLatin1String("The profile is refused")));
}

void tst_MvUrlUtils::appContext_data()
{
    QTest::addColumn<QString>("appUrl");
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("mainSwf");
    // The context is the path between the host and the file name, without a slash at either end.
    // The default main movie is main.swf under that context, and the joining slash is left out
    // when the context is empty.
    QTest::newRow("two folders") << "https://h/a/b/app.swf" << "a/b" << "a/b/main.swf";
    QTest::newRow("at the root") << "https://h/app.swf" << "" << "main.swf";
    QTest::newRow("with query") << "http://h:80/x/app.swf?v=1" << "x" << "x/main.swf";
    // Not http(s): no root to cut off, so no context (never "pp:").
    QTest::newRow("app prefix") << "app:/x.swf" << "" << "main.swf";
    QTest::newRow("local file") << "file:///opt/quaylight/bin/quaylight" << "" << "main.swf";
    QTest::newRow("none") << "" << "" << "main.swf";
}

void tst_MvUrlUtils::appContext()
{
    QFETCH(QString, appUrl);
    QFETCH(QString, context);
    QFETCH(QString, mainSwf);
    MvUrlUtils::setAppUrl(appUrl);
    QCOMPARE(MvUrlUtils::appContext(), context);
    QCOMPARE(MvUrlUtils::defaultMainSwf(), mainSwf);
}

// The match runs from the first opening brace to the last closing one within a line, and needs
// something between them. Two objects on one line therefore come back as one piece, with the text
// between them, so the result need not be valid JSON. No match gives an empty string.
void tst_MvUrlUtils::extractJson_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("json");
    QTest::newRow("first brace to last brace") << "x={\"a\":1} y={\"b\":2}" << "{\"a\":1} y={\"b\":2}";
    QTest::newRow("empty object does not match") << "{}" << "";
    QTest::newRow("split over lines") << "{\"a\":\n1}" << "";
    QTest::newRow("first line that matches") << "a\n{\"k\":\"v\"}\n" << "{\"k\":\"v\"}";
    QTest::newRow("launch link") << "dsklm2://launch/{\"token\":\"t\",\"sign\":\"s\"}" << "{\"token\":\"t\",\"sign\":\"s\"}";
    QTest::newRow("no brace") << "plain" << "";
}

void tst_MvUrlUtils::extractJson()
{
    QFETCH(QString, text);
    QFETCH(QString, json);
    QCOMPARE(MvUtils::extractJson(text), json);
}

// The guiless main makes a QCoreApplication, which is enough for text helpers and needs no
// display. The moc file is included below because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(tst_MvUrlUtils)
#include "tst_mvurlutils.moc"
