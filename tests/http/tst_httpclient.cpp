/*
 * Sends requests through HttpClient to a real HTTP server on loopback and checks what the handlers
 * receive, what the server was asked and what reaches the log. The usual path is to route a path
 * to a canned reply, send with a Received recorder as handler, let QTRY_COMPARE run the event loop
 * until the answer is in, then compare. The time-out and the body cap are settings of
 * NetworkAccess shared by all tests, so a test that changes one puts the old value back. Where a
 * test has to prove that nothing more happens, it moves a virtual clock forward instead of
 * waiting.
 */
#include "http/HttpClient.h"
#include "http/NetworkAccess.h"
#include "support/LogCapture.h"
#include "support/Settling.h"
#include "support/TestHttpServer.h"
#include "support/VirtualScheduler.h"

#include <QSslSocket>
#include <QtTest>

namespace {
// The responses a request's handlers received.
struct Received
{
    // A list and not a single value, so that a second answer to one request shows as a size of 2.
    QList<HttpResponse> responses;
    Responder::Handler handler()
    {
        // The lambda points at this object, so a Received has to stay where it is for as long as a
        // request may still answer.
        return [this](const HttpResponse &r) { responses.append(r); };
    }
};

quint16 closedPort()
{
    // Port 0 lets the system pick a free port. The number is read while the probe listens, and a
    // connection made after the return finds no listener there and is refused.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort(); // closed again when probe goes
}
} // namespace

// QtTest runs the private slots in the order they are declared, and runs a test that has a _data
// twin once for each row of it. The order matters at one place:
// clientOutlivingTheAccessManagerEndsCleanly deletes the shared access manager, and the tests
// after it send again, so they also depend on a new manager being made.
class tst_HttpClient : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void statusCodes_data();
    void statusCodes();
    void failuresBeforeAnyStatus_data();
    void failuresBeforeAnyStatus();
    void requestCarriesHeadersAndForm_data();
    void requestCarriesHeadersAndForm();
    void formPostKeepsTheCallersContentType_data();
    void formPostKeepsTheCallersContentType();
    void headersWithLineBreaksAreRefused_data();
    void headersWithLineBreaksAreRefused();
    void bodyOverTheCapIsAnIoFailure_data();
    void bodyOverTheCapIsAnIoFailure();
    void failureLogShowsNoSecretOfItsUrl_data();
    void failureLogShowsNoSecretOfItsUrl();
    void redirectGivesTheFinalUrl();
    void stalledRequestTimesOut();
    void slowButMovingTransferIsNotCut();
    void cancelStopsEveryPendingRequest();
    void clientOutlivingTheAccessManagerEndsCleanly();
    void handlersRunInOrderOnce();
    void constructorWithUrlStartsAGet();
    void responseText();
};

void tst_HttpClient::statusCodes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("hasBody");
    QTest::newRow("200") << 200 << true;
    // A 204 has no body, yet hasData() must be true: an empty success is told apart from a
    // failure, which has no data at all.
    QTest::newRow("204") << 204 << true;
    // From here on the server does send a body, such as "answer 400", but the client must withhold
    // it and pass on only the status and the headers.
    QTest::newRow("400") << 400 << false;
    QTest::newRow("401") << 401 << false;
    QTest::newRow("403") << 403 << false;
    QTest::newRow("404") << 404 << false;
    QTest::newRow("409") << 409 << false;
    QTest::newRow("500") << 500 << false;
}

void tst_HttpClient::statusCodes()
{
    QFETCH(int, status);
    QFETCH(bool, hasBody);
    // Declared first, so it is destroyed last, after the client and the server.
    ScopedVirtualScheduler clock;
    TestHttpServer server;
    const QByteArray body = status == 204 ? QByteArray() : QByteArray("answer ") + QByteArray::number(status);
    server.route(QStringLiteral("/x"),
                 TestHttpServer::Reply::withStatus(status, body).header("X-Lobby", "one").header("X-Game", "two"));
    HttpClient client;
    Received got;
    // Collects the replies the shared manager creates while the lambda runs. One get must make
    // exactly one, and the list is used again below to see that it was destroyed.
    const auto replies = Settling::repliesMadeBy(
        *NetworkAccess::manager(), [&] { client.get(server.url(QStringLiteral("/x")).toString(), {got.handler()}); });
    QCOMPARE(replies.size(), 1);
    QTRY_COMPARE(got.responses.size(), 1);
    const HttpResponse r = got.responses.first();
    QCOMPARE(r.statusCode, status);
    QCOMPARE(r.headers.value(QStringLiteral("X-Lobby")), QStringLiteral("one"));
    QCOMPARE(r.headers.value(QStringLiteral("X-Game")), QStringLiteral("two"));
    QVERIFY(r.hasHeaders());
    QCOMPARE(r.url, server.url(QStringLiteral("/x")).toString());
    QCOMPARE(r.hasData(), hasBody);
    if (hasBody)
        QCOMPARE(r.data, QString::fromLatin1(body));
    QCOMPARE(client.pendingCount(), 0);
    // Exactly once: nothing answers again once the reply is gone, the
    // time-out is long past and the queue is drained.
    QVERIFY(Settling::allDestroyed(replies));
    // Ten virtual minutes (600000 ms) pass at once, so a timer left over from the request would
    // fire here and add a second response.
    clock->advance(10 * 60 * 1000);
    QVERIFY(Settling::postedEventsDelivered());
    QCOMPARE(got.responses.size(), 1);
}

void tst_HttpClient::failuresBeforeAnyStatus_data()
{
    QTest::addColumn<int>("kind"); // 0 refused, 1 dropped, 2 truncated body, 3 TLS to a plain peer, 4 no URL
    QTest::addColumn<int>("status");
    QTest::newRow("connection refused") << 0 << 0;
    QTest::newRow("connection dropped") << 1 << 0;
    // The status line and headers arrive before the connection breaks, so the status stays 200
    // although the request failed. Callers therefore cannot take 200 alone as success; hasData()
    // decides.
    QTest::newRow("body cut short") << 2 << 200;
    // The handshake fails before any HTTP is spoken, so there is no status to report and it stays
    // 0.
    QTest::newRow("failed TLS handshake") << 3 << 0;
    QTest::newRow("not a URL") << 4 << 0;
}

void tst_HttpClient::failuresBeforeAnyStatus()
{
    QFETCH(int, kind);
    QFETCH(int, status);
    TestHttpServer server;
    server.route(QStringLiteral("/drop"), TestHttpServer::Reply::drop());
    server.route(QStringLiteral("/cut"), TestHttpServer::Reply::truncate(QByteArray(2000, 'z')));
    // Kinds 3 and 4 also land on the last branch here; their URL is replaced below.
    QString url = kind == 0   ? QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort())
                  : kind == 1 ? server.url(QStringLiteral("/drop")).toString()
                              : server.url(QStringLiteral("/cut")).toString();
    if (kind == 3) {
        // Without a TLS backend no handshake would be tried, and the row would pass for a
        // different reason.
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        url =
            server.url(QStringLiteral("/x")).toString().replace(QStringLiteral("http://"), QStringLiteral("https://"));
    }
    // A relative path with no scheme or host. It must still answer through the handler, with
    // status 0, and not be dropped silently.
    if (kind == 4)
        url = QStringLiteral("lobby/ping");
    HttpClient client;
    Received got;
    client.get(url, {got.handler()});
    QTRY_COMPARE(got.responses.size(), 1);
    const HttpResponse r = got.responses.first();
    QCOMPARE(r.statusCode, status);
    // Headers go with the status: the cut body has both, the other kinds have neither.
    QCOMPARE(r.hasHeaders(), status != 0);
    QVERIFY(!r.hasData()); // a failure never passes a partial body on
}

void tst_HttpClient::requestCarriesHeadersAndForm_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariant>("data");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("get without data") << "GET" << QVariant() << "a=1" << QByteArray();
    // With GET the map joins the query the URL already has: "a=1" becomes "a=1&u=x%20y%26z". The
    // space is written as %20, and the & inside the value as %26, so that it does not start a new
    // field.
    QTest::newRow("get form into query") << "GET"
                                         << QVariant(QVariantMap{{QStringLiteral("u"), QStringLiteral("x y&z")}})
                                         << "a=1&u=x%20y%26z" << QByteArray();
    // With POST the URL's query stays as it is and the map becomes the body. A QVariantMap is
    // sorted by key, so password comes before username whatever the order of insertion.
    QTest::newRow("post form body") << "POST"
                                    << QVariant(QVariantMap{{QStringLiteral("username"), QStringLiteral("p&q")},
                                                            {QStringLiteral("password"), QStringLiteral("s=t")}})
                                    << "a=1" << QByteArray("password=s%3Dt&username=p%26q");
    // A byte array is sent as it is, with no form encoding.
    QTest::newRow("post raw body") << "POST" << QVariant(QByteArray("{\"k\":1}")) << "a=1" << QByteArray("{\"k\":1}");
}

void tst_HttpClient::requestCarriesHeadersAndForm()
{
    QFETCH(QString, method);
    QFETCH(QVariant, data);
    QFETCH(QString, query);
    QFETCH(QByteArray, body);
    TestHttpServer server;
    server.route(QStringLiteral("/r"), TestHttpServer::Reply::ok("ok"));
    HttpClient client;
    Received got;
    const QString url = server.url(QStringLiteral("/r?a=1")).toString();
    const HttpHeaders headers{{QStringLiteral("accept"), QStringLiteral("application/json")},
                              {QStringLiteral("X-Token"), QStringLiteral("abc")}};
    if (method == QLatin1String("GET"))
        client.get(url, {got.handler()}, headers, data);
    else
        client.post(url, {got.handler()}, headers, data);
    QTRY_COMPARE(got.responses.size(), 1);
    const TestHttpServer::Request request = server.lastRequest(QStringLiteral("/r"));
    QCOMPARE(QString::fromLatin1(request.method), method);
    QCOMPARE(request.query, query);
    QCOMPARE(request.body, body);
    QCOMPARE(request.header("accept"), QByteArray("application/json"));
    // Sent as X-Token and read as x-token, since the case of a header name carries no meaning in
    // HTTP.
    QCOMPARE(request.header("x-token"), QByteArray("abc"));
    // Only a map sent by POST is checked for the form type; for the raw body the test leaves the
    // type open.
    if (data.typeId() == QMetaType::QVariantMap && method == QLatin1String("POST"))
        QCOMPARE(request.header("content-type"), QByteArray("application/x-www-form-urlencoded"));
}

void tst_HttpClient::formPostKeepsTheCallersContentType_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("canonical") << "Content-Type";
    // A lookup by the exact spelling "Content-Type" would miss this one and add the form type
    // beside or over the caller's.
    QTest::newRow("lower case") << "content-type";
}

void tst_HttpClient::formPostKeepsTheCallersContentType()
{
    QFETCH(QString, name);
    TestHttpServer server;
    server.route(QStringLiteral("/form"), TestHttpServer::Reply::ok("ok"));
    HttpClient client;
    Received got;
    client.post(server.url(QStringLiteral("/form")).toString(), {got.handler()},
                {{name, QStringLiteral("application/x-custom; charset=utf-8")}},
                QVariantMap{{QStringLiteral("k"), QStringLiteral("v w")}});
    QTRY_COMPARE(got.responses.size(), 1);
    const TestHttpServer::Request request = server.lastRequest(QStringLiteral("/form"));
    QCOMPARE(request.header("content-type"), QByteArray("application/x-custom; charset=utf-8"));
    // The caller's type changes only the header. The map is still form-encoded, so "v w" arrives
    // as v%20w.
    QCOMPARE(request.body, QByteArray("k=v%20w"));
}

void tst_HttpClient::headersWithLineBreaksAreRefused_data()
{
    // Sent as they are, the first four rows could end a header line early and turn the rest of the
    // text into a header of its own.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::newRow("CR LF in value") << "Cookie" << "a=1\r\nX-Injected: yes";
    QTest::newRow("LF in value") << "Cookie" << "a=1\nX-Injected: yes";
    QTest::newRow("CR in value") << "Cookie" << "a=1\rX-Injected: yes";
    QTest::newRow("CR LF in name") << "X-Injected: yes\r\nCookie" << "a=1";
    // Joined from pieces because a plain C string would end at the NUL, and the row would then
    // hold only "a=1".
    QTest::newRow("NUL in value") << "Cookie" << QStringLiteral("a=1") + QChar(0) + QStringLiteral("b");
}

void tst_HttpClient::headersWithLineBreaksAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, value);
    TestHttpServer server;
    server.route(QStringLiteral("/r"), TestHttpServer::Reply::ok("ok"));
    HttpClient client;
    Received got;
    std::shared_ptr<Responder> responder = client.post(server.url(QStringLiteral("/r")).toString(), {got.handler()},
                                                       {{name, value}});
    // The failure comes later, like every other: a handler added now still hears it.
    QVERIFY(got.responses.isEmpty());
    // Counts the calls of a handler added after post() has returned. A refusal reported inside
    // post() would have come too early for it.
    int late = 0;
    responder->addHandler([&](const HttpResponse &) { ++late; });
    QTRY_COMPARE(got.responses.size(), 1);
    QCOMPARE(late, 1);
    QCOMPARE(got.responses.first().statusCode, 0);
    QVERIFY(!got.responses.first().hasData());
    QCOMPARE(client.pendingCount(), 0);

    // A clean request after it arrives alone: the refused one never went out.
    client.get(server.url(QStringLiteral("/r")).toString(), {got.handler()},
               {{QStringLiteral("Cookie"), QStringLiteral("a=1")}});
    QTRY_COMPARE(got.responses.size(), 2);
    // Two responses but one hit: the refusal was answered without the server seeing a request. The
    // GET below confirms which one arrived, as the refused one was a POST.
    QCOMPARE(server.hits(QStringLiteral("/r")), 1);
    QCOMPARE(server.lastRequest(QStringLiteral("/r")).method, QByteArray("GET"));
    QVERIFY(!server.lastRequest(QStringLiteral("/r")).hasHeader("x-injected"));
}

void tst_HttpClient::bodyOverTheCapIsAnIoFailure_data()
{
    QTest::addColumn<int>("bodySize");
    // Content-Length tells the size before the body comes, while the other two show it only as
    // bytes arrive. The cap has to hold either way.
    QTest::addColumn<int>("framing"); // 0 Content-Length, 1 chunked, 2 up to the close
    QTest::addColumn<bool>("delivered");
    const char *names[] = {"length", "chunked", "close-delimited"};
    for (int framing = 0; framing < 3; ++framing) {
        // The cap itself is still allowed: 4096 bytes pass and 4097 fail. The third row is 1048576
        // bytes, 256 times the cap. With three framings this makes nine rows.
        QTest::addRow("%s, at the cap", names[framing]) << 4096 << framing << true;
        QTest::addRow("%s, one byte over", names[framing]) << 4097 << framing << false;
        QTest::addRow("%s, far over", names[framing]) << 1024 * 1024 << framing << false;
    }
}

void tst_HttpClient::bodyOverTheCapIsAnIoFailure()
{
    QFETCH(int, bodySize);
    QFETCH(int, framing);
    QFETCH(bool, delivered);
    const qint64 saved = NetworkAccess::maxBodyBytes();
    NetworkAccess::setMaxBodyBytes(4096);
    // A failing check returns from the function at once, so the old cap is put back by a guard and
    // not by a last statement.
    const auto restore = qScopeGuard([saved] { NetworkAccess::setMaxBodyBytes(saved); });
    TestHttpServer server;
    const QByteArray body(bodySize, 'b');
    server.route(QStringLiteral("/big"), framing == 0   ? TestHttpServer::Reply::ok(body)
                                         : framing == 1 ? TestHttpServer::Reply::chunked(body)
                                                        : TestHttpServer::Reply::closeDelimited(body));
    HttpClient client;
    Received got;
    // Set up before the request, so that the refusal's log line is caught.
    LogCapture log;
    client.get(server.url(QStringLiteral("/big")).toString(), {got.handler()});
    QTRY_COMPARE(got.responses.size(), 1);
    // Over the cap there is no data at all, not the first 4096 bytes.
    QCOMPARE(got.responses.first().hasData(), delivered);
    if (delivered)
        QCOMPARE(got.responses.first().data.size(), bodySize);
    else // refused by the cap, not failed for another reason
        QVERIFY2(log.text().contains(NetworkAccess::TooLargeText), qPrintable(log.text()));
    QCOMPARE(client.pendingCount(), 0);
}

void tst_HttpClient::failureLogShowsNoSecretOfItsUrl_data()
{
    QTest::addColumn<QString>("path"); // where the session and sign sit
    QTest::addColumn<int>("kind");     // 0 status 404, 1 dropped connection, 2 refused connection
    const QString inPath = QStringLiteral("/check/SESSION-7f3a/x y/state?sign=SIGN-91c2");
    // The same session value as above, "SESSION-7f3a/x y", with its slash and space
    // percent-encoded. The caller names only the plain form, so the log has to hide both
    // spellings.
    const QString encoded = QStringLiteral("/check/SESSION-7f3a%2Fx%20y/state");
    for (int kind = 0; kind < 3; ++kind) {
        const char *names[] = {"404", "dropped", "refused"};
        QTest::addRow("%s, in the path", names[kind]) << inPath << kind;
        QTest::addRow("%s, encoded in the path", names[kind]) << encoded << kind;
    }
}

void tst_HttpClient::failureLogShowsNoSecretOfItsUrl()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    TestHttpServer server;
    // Routed by prefix because the rest of the path differs between the rows. For kind 2 this
    // route is never reached, as the URL points at a closed port.
    server.routePrefix(QStringLiteral("/check/"), kind == 0 ? TestHttpServer::Reply::withStatus(404, "no such session")
                                                            : TestHttpServer::Reply::drop());
    const QString root = QStringLiteral("http://127.0.0.1:%1").arg(kind == 2 ? closedPort() : server.port());
    HttpClient client;
    Received got;
    LogCapture log;
    // The caller names the values the URL was built from.
    client.get(root + path, {got.handler()}, {}, {}, {QStringLiteral("SESSION-7f3a/x y")});
    QTRY_COMPARE(got.responses.size(), 1);
    QVERIFY2(log.text().contains(QLatin1String("HTTP request failed")), qPrintable(log.text()));
    // The line must still show where the request went. Without this check and the one before it,
    // an empty log would pass.
    QVERIFY2(log.text().contains(QLatin1String("/check/")), qPrintable(log.text()));
    // The session is looked for in pieces, so hiding only part of it fails too. The sign was not
    // named by the caller, yet it must stay out as well.
    for (const char *secret : {"SESSION", "7f3a", "SIGN", "91c2"})
        QVERIFY2(!log.text().contains(QLatin1String(secret)), qPrintable(log.text()));
}

void tst_HttpClient::redirectGivesTheFinalUrl()
{
    TestHttpServer server;
    server.route(QStringLiteral("/old"), TestHttpServer::Reply::withStatus(302).header(
                                             "Location", server.url(QStringLiteral("/new")).toEncoded()));
    server.route(QStringLiteral("/new"), TestHttpServer::Reply::ok("moved here"));
    HttpClient client;
    Received got;
    client.get(server.url(QStringLiteral("/old")).toString(), {got.handler()});
    QTRY_COMPARE(got.responses.size(), 1);
    // The handler hears once, with the answer of the second request. The 302 itself is not
    // reported.
    QCOMPARE(got.responses.first().statusCode, 200);
    QCOMPARE(got.responses.first().url, server.url(QStringLiteral("/new")).toString());
    QCOMPARE(got.responses.first().data, QStringLiteral("moved here"));
}

void tst_HttpClient::stalledRequestTimesOut()
{
    ScopedVirtualScheduler clock;
    // Replies go with deleteLater and own virtual timers: gone before the clock.
    const auto flush = qScopeGuard([] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); });
    const int saved = NetworkAccess::transferTimeoutMs();
    NetworkAccess::setTransferTimeoutMs(500);
    TestHttpServer server;
    server.route(QStringLiteral("/stall"), TestHttpServer::Reply::stall());
    HttpClient client;
    Received got;
    client.get(server.url(QStringLiteral("/stall")).toString(), {got.handler()});
    // The request has to be under way before the clock moves. Virtual time stands still while the
    // real sockets connect.
    QTRY_COMPARE(server.hits(QStringLiteral("/stall")), 1);
    // Checks both sides of the 500 ms limit: nothing at 499, the failure at 500. The events are
    // processed in between so that an answer given too early would be seen.
    clock->advance(499);
    QCoreApplication::processEvents();
    QVERIFY(got.responses.isEmpty());
    clock->advance(1);
    QTRY_COMPARE(got.responses.size(), 1);
    QCOMPARE(got.responses.first().statusCode, 0);
    QVERIFY(!got.responses.first().hasData());
    QCOMPARE(client.pendingCount(), 0);
    NetworkAccess::setTransferTimeoutMs(saved);
}

void tst_HttpClient::slowButMovingTransferIsNotCut()
{
    // The time-out counts silence, not the whole transfer: a delayed answer
    // within it arrives whole. Real time here, with a generous time-out.
    TestHttpServer server;
    server.route(QStringLiteral("/slow"), TestHttpServer::Reply::ok("late").delayed(50));
    HttpClient client;
    Received got;
    client.get(server.url(QStringLiteral("/slow")).toString(), {got.handler()});
    QTRY_COMPARE(got.responses.size(), 1);
    QCOMPARE(got.responses.first().data, QStringLiteral("late"));
}

void tst_HttpClient::cancelStopsEveryPendingRequest()
{
    ScopedVirtualScheduler clock;
    TestHttpServer server;
    server.route(QStringLiteral("/stall"), TestHttpServer::Reply::stall());
    server.route(QStringLiteral("/ok"), TestHttpServer::Reply::ok("fine"));
    HttpClient client;
    Received got;
    const auto cancelled = Settling::repliesMadeBy(*NetworkAccess::manager(), [&] {
        client.get(server.url(QStringLiteral("/stall")).toString(), {got.handler()});
        client.post(server.url(QStringLiteral("/stall")).toString(), {got.handler()});
    });
    QCOMPARE(cancelled.size(), 2);
    // Both requests have reached the server by now, so cancel() is tested on requests in flight
    // and not on ones that were never sent.
    QTRY_COMPARE(server.hits(QStringLiteral("/stall")), 2);
    QCOMPARE(client.pendingCount(), 2);
    client.cancel();
    // Checked with no event loop run in between: cancel() must forget its requests before it
    // returns.
    QCOMPARE(client.pendingCount(), 0);
    // A cancelled client stays usable. The single response below is this one's, so cancelling is
    // not reported to the handlers as a failure.
    client.get(server.url(QStringLiteral("/ok")).toString(), {got.handler()});
    QTRY_COMPARE(got.responses.size(), 1);
    QCOMPARE(got.responses.first().data, QStringLiteral("fine"));
    // The cancelled requests never answer: their replies are gone, no
    // time-out of theirs is left, and the queue is drained.
    QVERIFY(Settling::allDestroyed(cancelled));
    clock->advance(10 * 60 * 1000);
    QVERIFY(Settling::postedEventsDelivered());
    QCOMPARE(got.responses.size(), 1);
}

// At the program's end the shared access manager (a child of the
// application) may go before a client that still waits: its replies go with
// it, and the client's own end must not touch them.
void tst_HttpClient::clientOutlivingTheAccessManagerEndsCleanly()
{
    TestHttpServer server;
    server.route(QStringLiteral("/stall"), TestHttpServer::Reply::stall());
    // Held by pointer so that the client can be destroyed at a chosen moment, after the manager.
    auto client = std::make_unique<HttpClient>();
    Received got;
    client->get(server.url(QStringLiteral("/stall")).toString(), {got.handler()});
    QTRY_COMPARE(server.hits(QStringLiteral("/stall")), 1);
    QCOMPARE(client->pendingCount(), 1);
    delete NetworkAccess::manager();
    // The count drops as soon as the replies are deleted with their manager, so the client must
    // not keep counting replies that no longer exist.
    QCOMPARE(client->pendingCount(), 0);
    client.reset();
    QVERIFY(Settling::postedEventsDelivered());
    // Neither the manager's end nor the client's calls the handler.
    QCOMPARE(got.responses.size(), 0);
}

void tst_HttpClient::handlersRunInOrderOnce()
{
    TestHttpServer server;
    server.route(QStringLiteral("/x"), TestHttpServer::Reply::ok("x"));
    HttpClient client;
    QStringList order;
    auto responder = client.get(server.url(QStringLiteral("/x")).toString(),
                                {[&](const HttpResponse &) { order << QStringLiteral("first"); },
                                 [&](const HttpResponse &) { order << QStringLiteral("second"); }});
    // The answer comes only through the event loop, which has not run since get(), so a handler
    // added here is still in time and runs after the two passed to get().
    responder->addHandler([&](const HttpResponse &) { order << QStringLiteral("added"); });
    responder->addHandler(Responder::Handler()); // none adds nothing
    QCOMPARE(responder->handlers().size(), 3);
    QTRY_COMPARE(order, QStringList({QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("added")}));
}

void tst_HttpClient::constructorWithUrlStartsAGet()
{
    TestHttpServer server;
    server.route(QStringLiteral("/now"), TestHttpServer::Reply::ok("started"));
    // Declared before the client because its handler goes into the constructor.
    Received got;
    HttpClient client(server.url(QStringLiteral("/now")).toString(), {got.handler()});
    QTRY_COMPARE(got.responses.size(), 1);
    QCOMPARE(server.lastRequest(QStringLiteral("/now")).method, QByteArray("GET"));
}

void tst_HttpClient::responseText()
{
    // A default response has null strings, which are printed as [null], and status 0, the same
    // status a failure without an answer has.
    HttpResponse none;
    QCOMPARE(none.toString(), QStringLiteral("url [null], statusCode [0], data [null]"));
    HttpResponse full;
    full.url = QStringLiteral("http://h/x");
    full.statusCode = 200;
    full.data = QStringLiteral("body");
    QCOMPARE(full.toString(), QStringLiteral("url [http://h/x], statusCode [200], data [body]"));
}

// Needs an event loop for the network but no GUI, so it runs without a display.
QTEST_GUILESS_MAIN(tst_HttpClient)
#include "tst_httpclient.moc"
