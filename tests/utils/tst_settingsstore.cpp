#include "support/Settling.h"
#include "support/TestHttpServer.h"
#include "support/VirtualScheduler.h"
#include "http/NetworkAccess.h"
#include "utils/ErrorEvent.h"
#include "utils/Config.h"

#include <QSslSocket>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

#include <cmath>

namespace {
QString doc(const QString &params)
{
    return QStringLiteral("<config><params>%1</params></config>").arg(params);
}
QString entry(const QString &id, const QString &value)
{
    return QStringLiteral("<param id=\"%1\">%2</param>").arg(id, value);
}

// Records the store's events in order: "complete", "ioError: <text>", ...
struct EventLog
{
    explicit EventLog(utils::Config &store)
    {
        for (const QString &type : {utils::Config::Complete, ErrorEvent::IoError, ErrorEvent::SecurityError}) {
            store.addEventListener(type, [this](Event &e) {
                auto *error = qobject_cast<ErrorEvent *>(&e);
                types << e.type();
                if (error)
                    texts << error->text();
            });
        }
    }
    QStringList types;
    QStringList texts;
};

// createConfigXml is protected: a subclass opens it for the tests.
class OpenStore : public utils::Config
{
public:
    using utils::Config::Config;
    using utils::Config::createConfigXml;
    using utils::Config::paramsList;
    using utils::Config::setDocumentRules;
};

// Where the parse step of a load ran.
QAtomicPointer<QThread> g_parsedOn;
void notePreparingThread(QDomDocument &)
{
    g_parsedOn.storeRelease(QThread::currentThread());
}

// Holds a parse on its thread until the test lets it go.
QSemaphore g_parseStarted;
QSemaphore g_parseMayEnd;
void holdTheParse(QDomDocument &)
{
    g_parseStarted.release();
    g_parseMayEnd.acquire();
}
} // namespace

class tst_SettingsStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookup_data();
    void lookup();
    void integerReading_data();
    void integerReading();
    void numberReading_data();
    void numberReading();
    void booleanReading();
    void localeFallsBackOnlyForItsEmptyDefault();
    void writesGoToTheFirstEntryOrTheFirstParams();
    void writesEscapeAndRoundTrip();
    void writesIntoADocumentWithoutParams();
    void extractParamsSeesOnlyTheFirstParams();
    void malformedXmlKeepsTheOldDocument();
    void loadFromServerAddsTimeAndReplacesDocument();
    void loadFailures_data();
    void loadFailures();
    void stalledLoadTimesOut();
    void failedTlsHandshakeIsASecurityError();
    void loadThatCannotStartFailsInsideLoad();
    void loadIsParsedOffTheLoopAndReportedOnIt();
    void storeGoneBeforeItsParseEndsHearsNothing();
    void documentShapesRefusedBeforeAnyTree_data();
    void documentShapesRefusedBeforeAnyTree();
    void readsAfterWritesSeeTheFirstEntryOfEachId();
};

void tst_SettingsStore::lookup_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("def");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("exists");
    QTest::newRow("found") << doc(entry(QStringLiteral("x"), QStringLiteral("v"))) << "x"
                           << "d"
                           << "v" << true;
    QTest::newRow("trimmed") << doc(entry(QStringLiteral("x"), QStringLiteral(" 5 "))) << "x"
                             << ""
                             << "5" << true;
    QTest::newRow("empty entry is absent") << doc(entry(QStringLiteral("x"), QStringLiteral(""))) << "x"
                                           << "d"
                                           << "d" << false;
    QTest::newRow("default trimmed too") << doc(QStringLiteral("")) << "x"
                                         << " d "
                                         << "d" << false;
    QTest::newRow("case-sensitive id") << doc(entry(QStringLiteral("X"), QStringLiteral("v"))) << "x"
                                       << "d"
                                       << "d" << false;
    QTest::newRow("first of two") << doc(entry(QStringLiteral("x"), QStringLiteral("1"))
                                         + entry(QStringLiteral("x"), QStringLiteral("2")))
                                  << "x"
                                  << ""
                                  << "1" << true;
    QTest::newRow("empty first does not hide second")
        << doc(entry(QStringLiteral("x"), QStringLiteral("")) + entry(QStringLiteral("x"), QStringLiteral("2"))) << "x"
        << "d"
        << "d" << false;
    QTest::newRow("second params searched")
        << QStringLiteral("<config><params/><params>") + entry(QStringLiteral("x"), QStringLiteral("2"))
               + QStringLiteral("</params></config>")
        << "x"
        << ""
        << "2" << true;
    QTest::newRow("foreign root name") << QStringLiteral("<settings><params>")
                                              + entry(QStringLiteral("x"), QStringLiteral("v"))
                                              + QStringLiteral("</params></settings>")
                                       << "x"
                                       << ""
                                       << "v" << true;
    QTest::newRow("escaped text") << doc(entry(QStringLiteral("x"), QStringLiteral("a&amp;b"))) << "x"
                                  << ""
                                  << "a&b" << true;
}

void tst_SettingsStore::lookup()
{
    QFETCH(QString, xml);
    QFETCH(QString, id);
    QFETCH(QString, def);
    QFETCH(QString, value);
    QFETCH(bool, exists);
    OpenStore store;
    store.createConfigXml(xml);
    QVERIFY(!store.isError());
    QCOMPARE(store.parameter(id, def), value);
    QCOMPARE(store.asStr(id, def), value);
    QCOMPARE(store.paramExists(id), exists);
}

void tst_SettingsStore::integerReading_data()
{
    QTest::addColumn<QString>("text"); // null: no entry
    QTest::addColumn<int>("def");
    QTest::addColumn<int>("value");
    QTest::newRow("absent gives default") << QString() << 60 << 60;
    QTest::newRow("no digits gives 0") << "abc" << 60 << 0;
    QTest::newRow("hex") << "0x1F" << 0 << 31;
    QTest::newRow("upper hex") << "0XfF" << 0 << 255;
    QTest::newRow("negative") << "-1" << 0 << -1;
    QTest::newRow("plus sign") << "+7" << 0 << 7;
    QTest::newRow("unit suffix") << "12px" << 0 << 12;
    QTest::newRow("fraction cut") << "3.7" << 0 << 3;
    QTest::newRow("exponent not read") << "1e3" << 0 << 1;
    QTest::newRow("wraps to -1") << "4294967295" << 0 << -1;
    QTest::newRow("wraps past int max") << "2147483648" << 0 << int(-2147483647 - 1);
    QTest::newRow("hex colour above int max") << "0xFFFFFF7D" << 0 << -131;
    QTest::newRow("huge wraps modulo 2^32") << "18446744073709551617" << 0 << 1;
    QTest::newRow("hash colour reads 0") << "#A2EF47" << 5 << 0;
    QTest::newRow("0x without digits is 0") << "0xZ" << 5 << 0;
    QTest::newRow("negative hex") << "-0x10" << 0 << -16;
    QTest::newRow("trimmed first") << " 42 " << 0 << 42;
}

void tst_SettingsStore::integerReading()
{
    QFETCH(QString, text);
    QFETCH(int, def);
    QFETCH(int, value);
    OpenStore store;
    store.createConfigXml(doc(text.isNull() ? QString() : entry(QStringLiteral("n"), text)));
    QCOMPARE(store.asInt(QStringLiteral("n"), def), value);
}

void tst_SettingsStore::numberReading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("def");
    QTest::addColumn<double>("value"); // NaN: not a number
    const double nan = std::nan("");
    QTest::newRow("absent gives default") << QString() << 2.5 << 2.5;
    QTest::newRow("decimal") << "3.25" << 0.0 << 3.25;
    QTest::newRow("exponent") << "1e3" << 0.0 << 1000.0;
    QTest::newRow("leading number") << "-0.5kg" << 0.0 << -0.5;
    QTest::newRow("leading dot") << ".5" << 0.0 << 0.5;
    QTest::newRow("dangling exponent") << "2e" << 0.0 << 2.0;
    QTest::newRow("no number is NaN, not default") << "abc" << 9.0 << nan;
    QTest::newRow("hex is 0") << "0x10" << 0.0 << 0.0;
}

void tst_SettingsStore::numberReading()
{
    QFETCH(QString, text);
    QFETCH(double, def);
    QFETCH(double, value);
    OpenStore store;
    store.createConfigXml(doc(text.isNull() ? QString() : entry(QStringLiteral("n"), text)));
    const double read = store.asNum(QStringLiteral("n"), def);
    if (std::isnan(value))
        QVERIFY(std::isnan(read));
    else
        QCOMPARE(read, value);
}

void tst_SettingsStore::booleanReading()
{
    OpenStore store;
    store.createConfigXml(doc(entry(QStringLiteral("no"), QStringLiteral("no"))
                              + entry(QStringLiteral("odd"), QStringLiteral("on"))
                              + entry(QStringLiteral("empty"), QStringLiteral(""))));
    QCOMPARE(store.asBool(QStringLiteral("no"), true), false);
    QCOMPARE(store.asBool(QStringLiteral("odd"), false), true);
    QCOMPARE(store.asBool(QStringLiteral("absent"), true), true);
    QCOMPARE(store.asBool(QStringLiteral("absent")), false);
    QCOMPARE(store.asBool(QStringLiteral("empty"), true), true);
}

void tst_SettingsStore::localeFallsBackOnlyForItsEmptyDefault()
{
    utils::Config ru(utils::Config::RU_LOCALE);
    QCOMPARE(ru.locale(), QStringLiteral("en_US"));
    QCOMPARE(ru.parameter(QStringLiteral("locale")), QStringLiteral("ru_RU"));
    QCOMPARE(ru.parameter(QStringLiteral("locale"), QStringLiteral("es_ES")), QStringLiteral("es_ES"));
    ru.setLocale(QStringLiteral("es_ES"));
    QCOMPARE(ru.locale(), QStringLiteral("es_ES"));
}

void tst_SettingsStore::writesGoToTheFirstEntryOrTheFirstParams()
{
    OpenStore store;
    store.createConfigXml(QStringLiteral("<config><params>") + entry(QStringLiteral("a"), QStringLiteral("1"))
                          + QStringLiteral("</params><params>") + entry(QStringLiteral("b"), QStringLiteral("old"))
                          + entry(QStringLiteral("b"), QStringLiteral("second"))
                          + QStringLiteral("</params></config>"));
    QSignalSpy changed(&store, &utils::Config::parametersChanged);
    store.setAsStr(QStringLiteral("b"), QStringLiteral("new"));
    store.setAsInt(QStringLiteral("n"), -3);
    store.setAsBool(QStringLiteral("flag"), true);
    store.setAsNum(QStringLiteral("pi"), 3.14159);
    store.setAsStr(QStringLiteral("nothing"), QString());
    QCOMPARE(changed.size(), 5);
    QCOMPARE(store.asStr(QStringLiteral("b")), QStringLiteral("new"));
    const QList<QDomElement> params = store.paramsList();
    QCOMPARE(params.size(), 2);
    // New entries went into the first params element, existing ones stayed.
    QCOMPARE(params[0].elementsByTagName(QStringLiteral("param")).size(), 5);
    QCOMPARE(params[1].elementsByTagName(QStringLiteral("param")).item(1).toElement().text(), QStringLiteral("second"));
    QCOMPARE(store.asStr(QStringLiteral("n")), QStringLiteral("-3"));
    QCOMPARE(store.asStr(QStringLiteral("flag")), QStringLiteral("true"));
    QCOMPARE(store.asStr(QStringLiteral("pi")), QStringLiteral("3.14"));
    QCOMPARE(store.asStr(QStringLiteral("nothing")), QStringLiteral("null"));
}

void tst_SettingsStore::writesEscapeAndRoundTrip()
{
    OpenStore store;
    const QString tricky = QStringLiteral("a&b <c> \"d\" 'e'");
    store.setAsStr(QStringLiteral("k"), tricky);
    store.setAsStr(QStringLiteral("we<ird\"id"), QStringLiteral("v"));
    QCOMPARE(store.asStr(QStringLiteral("k")), tricky);
    OpenStore copy;
    copy.createConfigXml(store.configXml().toString());
    QVERIFY(copy.isLoaded());
    QCOMPARE(copy.asStr(QStringLiteral("k")), tricky);
    QCOMPARE(copy.asStr(QStringLiteral("we<ird\"id")), QStringLiteral("v"));
}

void tst_SettingsStore::writesIntoADocumentWithoutParams()
{
    OpenStore store;
    store.createConfigXml(QStringLiteral("<other><x/></other>"));
    QCOMPARE(store.asStr(QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    store.setAsStr(QStringLiteral("k"), QStringLiteral("v"));
    QCOMPARE(store.asStr(QStringLiteral("k")), QStringLiteral("v"));
    QCOMPARE(store.extractParams(), QVariantMap({{QStringLiteral("k"), QStringLiteral("v")}}));
}

void tst_SettingsStore::extractParamsSeesOnlyTheFirstParams()
{
    OpenStore store;
    store.createConfigXml(QStringLiteral("<config><params>") + entry(QStringLiteral("a"), QStringLiteral(" 1 "))
                          + entry(QStringLiteral("a"), QStringLiteral("2"))
                          + entry(QStringLiteral("e"), QStringLiteral(""))
                          + QStringLiteral("<param>noid</param></params><params>")
                          + entry(QStringLiteral("b"), QStringLiteral("x")) + QStringLiteral("</params></config>"));
    QCOMPARE(store.extractParams(), QVariantMap({{QStringLiteral("a"), QStringLiteral(" 1 ")},
                                                 {QStringLiteral("e"), QStringLiteral("")},
                                                 {QStringLiteral(""), QStringLiteral("noid")}}));
}

void tst_SettingsStore::malformedXmlKeepsTheOldDocument()
{
    OpenStore store;
    EventLog log(store);
    store.createConfigXml(doc(entry(QStringLiteral("k"), QStringLiteral("v"))));
    store.createConfigXml(QStringLiteral("<config><params><param id=\"k\">broken</params>"));
    QCOMPARE(log.types, QStringList({QStringLiteral("complete"), QStringLiteral("ioError")}));
    QVERIFY(log.texts.value(0).startsWith(QLatin1String("Malformed XML")));
    QVERIFY(store.isLoaded());
    QVERIFY(store.isError());
    QCOMPARE(store.asStr(QStringLiteral("k")), QStringLiteral("v"));
}

void tst_SettingsStore::loadFromServerAddsTimeAndReplacesDocument()
{
    TestHttpServer server;
    server.route(
        QStringLiteral("/conf.xml"),
        TestHttpServer::Reply::ok(doc(entry(QStringLiteral("k"), QStringLiteral("served"))).toUtf8(), "text/xml"));
    utils::Config store;
    EventLog log(store);
    store.load(server.url(QStringLiteral("/conf.xml?profile=a")).toString());
    QTRY_COMPARE(log.types, QStringList({QStringLiteral("complete")}));
    QCOMPARE(store.asStr(QStringLiteral("k")), QStringLiteral("served"));
    QVERIFY(store.isLoaded());
    const TestHttpServer::Request request = server.lastRequest(QStringLiteral("/conf.xml"));
    QCOMPARE(request.queryValue(QStringLiteral("profile")), QStringLiteral("a"));
    bool isNumber = false;
    QVERIFY(request.queryValue(QStringLiteral("t")).toLongLong(&isNumber) > 0);
    QVERIFY(isNumber);
}

void tst_SettingsStore::loadFailures_data()
{
    QTest::addColumn<int>("kind"); // 0 status 404, 1 malformed body, 2 dropped connection, 3 refused, 4 body too large
    QTest::addColumn<QString>("textStart");
    QTest::newRow("404") << 0 << "Error loading";
    QTest::newRow("malformed body") << 1 << "Malformed XML";
    QTest::newRow("dropped connection") << 2 << "Error loading";
    QTest::newRow("connection refused") << 3 << "Error loading";
    QTest::newRow("body over the cap") << 4 << "Response body too large";
}

void tst_SettingsStore::loadFailures()
{
    QFETCH(int, kind);
    QFETCH(QString, textStart);
    TestHttpServer server;
    server.route(QStringLiteral("/ok.xml"),
                 TestHttpServer::Reply::ok(doc(entry(QStringLiteral("k"), QStringLiteral("first"))).toUtf8()));
    server.route(
        QStringLiteral("/missing.xml"),
        TestHttpServer::Reply::withStatus(404, doc(entry(QStringLiteral("k"), QStringLiteral("404 page"))).toUtf8()));
    server.route(QStringLiteral("/broken.xml"), TestHttpServer::Reply::ok("<config><params>"));
    server.route(QStringLiteral("/drop.xml"), TestHttpServer::Reply::drop());
    const qint64 savedCap = NetworkAccess::maxBodyBytes();
    NetworkAccess::setMaxBodyBytes(4096);
    const auto restore = qScopeGuard([savedCap] { NetworkAccess::setMaxBodyBytes(savedCap); });
    server.route(QStringLiteral("/big.xml"),
                 TestHttpServer::Reply::ok(doc(entry(QStringLiteral("k"), QString(5000, QLatin1Char('v')))).toUtf8()));
    QString url = server
                      .url(QStringList{QStringLiteral("/missing.xml"), QStringLiteral("/broken.xml"),
                                       QStringLiteral("/drop.xml"), QStringLiteral("/x"),
                                       QStringLiteral("/big.xml")}[kind])
                      .toString();
    if (kind == 3) {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        url = QStringLiteral("http://127.0.0.1:%1/conf.xml").arg(closed.serverPort());
    }

    utils::Config store;
    EventLog log(store);
    store.load(server.url(QStringLiteral("/ok.xml")).toString());
    QTRY_COMPARE(log.types.size(), 1);
    store.load(url);
    QTRY_COMPARE(log.types.size(), 2);
    QCOMPARE(log.types, QStringList({QStringLiteral("complete"), QStringLiteral("ioError")}));
    QVERIFY2(log.texts.value(0).startsWith(textStart), qPrintable(log.texts.value(0)));
    QVERIFY(!log.texts.value(0).contains(QLatin1String("t="))); // no query in the error text
    QVERIFY(store.isLoaded());
    QVERIFY(store.isError());
    QCOMPARE(store.asStr(QStringLiteral("k")), QStringLiteral("first"));
}

void tst_SettingsStore::stalledLoadTimesOut()
{
    ScopedVirtualScheduler clock;
    // Replies go with deleteLater and own virtual timers: gone before the clock.
    const auto flush = qScopeGuard([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
    TestHttpServer server;
    server.route(QStringLiteral("/conf.xml"), TestHttpServer::Reply::stall());
    utils::Config store;
    EventLog log(store);
    store.load(server.url(QStringLiteral("/conf.xml")).toString());
    QTRY_COMPARE(server.hits(QStringLiteral("/conf.xml")), 1);
    clock->advance(NetworkAccess::transferTimeoutMs() - 1);
    QCoreApplication::processEvents();
    QVERIFY(log.types.isEmpty());
    clock->advance(1);
    QTRY_COMPARE(log.types, QStringList({QStringLiteral("ioError")}));
    QVERIFY(log.texts.value(0).startsWith(NetworkAccess::TimeoutText));
    QVERIFY(store.isError());
    QVERIFY(!store.isLoaded());
}

void tst_SettingsStore::failedTlsHandshakeIsASecurityError()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    // A plain HTTP peer answers the TLS hello with garbage: the handshake
    // fails, and that is never waved through.
    TestHttpServer server;
    server.route(QStringLiteral("/conf.xml"),
                 TestHttpServer::Reply::ok(doc(entry(QStringLiteral("k"), QStringLiteral("plain"))).toUtf8()));
    utils::Config store;
    EventLog log(store);
    QString url = server.url(QStringLiteral("/conf.xml")).toString();
    url.replace(QStringLiteral("http://"), QStringLiteral("https://"));
    store.load(url);
    QTRY_COMPARE(log.types, QStringList({QStringLiteral("securityError")}));
    QVERIFY(store.isError());
    QCOMPARE(store.asStr(QStringLiteral("k")), QStringLiteral(""));
}

void tst_SettingsStore::loadThatCannotStartFailsInsideLoad()
{
    utils::Config store;
    EventLog log(store);
    store.load(QStringLiteral(""));
    QCOMPARE(log.types, QStringList({QStringLiteral("ioError")}));
    store.load(QStringLiteral("conf.xml"));
    QCOMPARE(log.types, QStringList({QStringLiteral("ioError"), QStringLiteral("ioError")}));
    QVERIFY(store.isError());
}

void tst_SettingsStore::loadIsParsedOffTheLoopAndReportedOnIt()
{
    TestHttpServer server;
    server.route(
        QStringLiteral("/conf.xml"),
        TestHttpServer::Reply::ok(doc(entry(QStringLiteral("k"), QStringLiteral("served"))).toUtf8(), "text/xml"));
    OpenStore store;
    store.setDocumentRules(utils::SettingsLimits{}, &notePreparingThread);
    g_parsedOn.storeRelease(nullptr);
    QThread *reportedOn = nullptr;
    store.addEventListener(utils::Config::Complete, [&](Event &) { reportedOn = QThread::currentThread(); });
    store.load(server.url(QStringLiteral("/conf.xml")).toString());
    QTRY_VERIFY(reportedOn != nullptr);
    QVERIFY(g_parsedOn.loadAcquire() != nullptr);
    QVERIFY(g_parsedOn.loadAcquire() != QThread::currentThread());
    QCOMPARE(reportedOn, QThread::currentThread());
    QCOMPARE(store.asStr(QStringLiteral("k")), QStringLiteral("served"));
}

void tst_SettingsStore::storeGoneBeforeItsParseEndsHearsNothing()
{
    TestHttpServer server;
    server.route(
        QStringLiteral("/conf.xml"),
        TestHttpServer::Reply::ok(doc(entry(QStringLiteral("k"), QStringLiteral("served"))).toUtf8(), "text/xml"));
    int heard = 0;
    {
        OpenStore store;
        store.setDocumentRules(utils::SettingsLimits{}, &holdTheParse);
        store.addEventListener(utils::Config::Complete, [&](Event &) { ++heard; });
        store.load(server.url(QStringLiteral("/conf.xml")).toString());
        QTRY_COMPARE(g_parseStarted.available(), 1);
        g_parseStarted.acquire();
    }
    g_parseMayEnd.release();
    QThreadPool::globalInstance()->waitForDone();
    QVERIFY(Settling::postedEventsDelivered());
    QCOMPARE(heard, 0);
}

void tst_SettingsStore::documentShapesRefusedBeforeAnyTree_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QString>("why"); // "" when it parses
    const int mib = 1024 * 1024;
    const auto nested = [](int depth, const QString &inner) {
        return QStringLiteral("<a>").repeated(depth) + inner + QStringLiteral("</a>").repeated(depth);
    };
    QTest::newRow("10^5 nested under the root")
        << QStringLiteral("<config>") + nested(100000, QStringLiteral("")) + QStringLiteral("</config>") << mib
        << "nest deeper";
    QTest::newRow("nested inside an entry")
        << doc(QStringLiteral("<param id=\"k\">") + nested(1000, QStringLiteral("x")) + QStringLiteral("</param>"))
        << mib << "nest deeper";
    QTest::newRow("a few levels") << doc(QStringLiteral("<param id=\"k\">") + nested(8, QStringLiteral("x"))
                                         + QStringLiteral("</param>"))
                                  << mib << "";
    QTest::newRow("under the size limit")
        << doc(entry(QStringLiteral("k"), QString(900, QLatin1Char('v')))) << 1024 << "";
    QTest::newRow("over the size limit") << doc(entry(QStringLiteral("k"), QString(2000, QLatin1Char('v')))) << 1024
                                         << "larger than 1024 bytes";
    QTest::newRow("malformed and deep") << QStringLiteral("<config>") + QStringLiteral("<a>").repeated(100000) << mib
                                        << "nest deeper";
}

void tst_SettingsStore::documentShapesRefusedBeforeAnyTree()
{
    QFETCH(QString, text);
    QFETCH(int, maxBytes);
    QFETCH(QString, why);
    OpenStore store;
    store.setDocumentRules(utils::SettingsLimits{maxBytes, 128}, nullptr);
    store.createConfigXml(doc(entry(QStringLiteral("k"), QStringLiteral("before"))));
    EventLog log(store);
    store.createConfigXml(text);
    if (why.isEmpty()) {
        QCOMPARE(log.types, QStringList({QStringLiteral("complete")}));
        return;
    }
    QCOMPARE(log.types, QStringList({QStringLiteral("ioError")}));
    QVERIFY2(log.texts.value(0).contains(why), qPrintable(log.texts.value(0)));
    QCOMPARE(store.asStr(QStringLiteral("k")), QStringLiteral("before"));
}

void tst_SettingsStore::readsAfterWritesSeeTheFirstEntryOfEachId()
{
    // The index follows every way a document changes: a parse, a new
    // entry, a rewritten one, a document that had no params at all.
    OpenStore store;
    store.createConfigXml(QStringLiteral("<config><params>") + entry(QStringLiteral("a"), QStringLiteral("1"))
                          + entry(QStringLiteral("a"), QStringLiteral("2")) + QStringLiteral("</params><params>")
                          + entry(QStringLiteral("b"), QStringLiteral("3"))
                          + entry(QStringLiteral("a"), QStringLiteral("4")) + QStringLiteral("</params></config>"));
    QCOMPARE(store.asStr(QStringLiteral("a")), QStringLiteral("1"));
    QCOMPARE(store.asStr(QStringLiteral("b")), QStringLiteral("3"));
    store.setAsStr(QStringLiteral("a"), QStringLiteral("one"));
    store.setAsStr(QStringLiteral("c"), QStringLiteral("new"));
    QCOMPARE(store.asStr(QStringLiteral("a")), QStringLiteral("one"));
    QCOMPARE(store.asStr(QStringLiteral("c")), QStringLiteral("new"));
    QCOMPARE(store.paramsList().first().lastChildElement().attribute(QStringLiteral("id")), QStringLiteral("c"));
    store.createConfigXml(doc(entry(QStringLiteral("c"), QStringLiteral("replaced"))));
    QCOMPARE(store.asStr(QStringLiteral("a")), QStringLiteral(""));
    QCOMPARE(store.asStr(QStringLiteral("c")), QStringLiteral("replaced"));
    store.createConfigXml(QStringLiteral("<other/>"));
    QCOMPARE(store.asStr(QStringLiteral("c")), QStringLiteral(""));
    store.setAsStr(QStringLiteral("c"), QStringLiteral("again"));
    QCOMPARE(store.asStr(QStringLiteral("c")), QStringLiteral("again"));
    QCOMPARE(store.extractParams(), (QVariantMap{{QStringLiteral("c"), QStringLiteral("again")}}));
}

QTEST_GUILESS_MAIN(tst_SettingsStore)
#include "tst_settingsstore.moc"
