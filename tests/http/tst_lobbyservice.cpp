/*
 * Exercises LobbyService against small HTTP servers that the tests set up themselves, and judges
 * it by the requests those servers recorded and by the answers its handlers received. A typical
 * test routes replies, sets the root URL, makes calls whose handlers bump a counter, and lets
 * QTRY_COMPARE run the event loop until the counter is right; after that the server's record can
 * be read. Tests that must show that something does not happen add a virtual clock and Settling,
 * so they need not wait in real time. The tests share the network manager from NetworkAccess, and
 * the last one works on the two shared service instances.
 */
#include "http/LobbyService.h"
#include "http/NetworkAccess.h"
#include "support/Settling.h"
#include "support/TestHttpServer.h"
#include "support/VirtualScheduler.h"

#include <QtTest>

// Qt Test runs the private slots in declaration order. A slot ending in _data fills the table for
// the slot of the same name without the suffix, which then runs once per row. There is no init()
// or cleanup(): each test builds what it needs on its own stack.
class tst_LobbyService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void resolve_data();
    void resolve();
    void callsUseTheirPathsWithEncodedValues_data();
    void callsUseTheirPathsWithEncodedValues();
    void launchCallsBelongToTheirInstance();
    void loginPostsItsForm();
    void persistentHeadersReplaceTheCallers_data();
    void persistentHeadersReplaceTheCallers();
    void cookieGoesOnlyToTheLobbysOrigin();
    void cookieStaysOffTheSameHostAndPortUnderAnotherScheme();
    void cookieNeverFollowsARedirectOutOfTheOrigin_data();
    void cookieNeverFollowsARedirectOutOfTheOrigin();
    void unknownMethodSendsNothing();
    void failureStillReachesTheHandler();
    void cancelStopsThePendingCalls();
    void twoInstancesKeepTheirOwnState();
};

void tst_LobbyService::resolve_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("resolved");
    // A leading slash replaces the root's whole path, so /casino/ disappears and only scheme, host
    // and port are kept.
    QTest::newRow("absolute path, root with folder") << "https://lobby:8443/casino/" << "/lobby/ping" << "https://lobby:8443/lobby/ping";
    QTest::newRow("absolute path, bare root") << "https://lobby:8443" << "/lobby/ping" << "https://lobby:8443/lobby/ping";
    // Without the leading slash the path is joined to the root's folder, so /casino/ stays.
    QTest::newRow("relative, root with folder") << "https://lobby/casino/" << "lobby/ping" << "https://lobby/casino/lobby/ping";
    // Whatever follows the root's last slash counts as a file and is dropped before joining:
    // index.html gives way to x.
    QTest::newRow("relative, root with file") << "https://lobby/casino/index.html" << "x" << "https://lobby/casino/x";
    QTest::newRow("relative, bare root") << "http://lobby" << "x" << "http://lobby/x";
    QTest::newRow("dot slash dropped") << "http://lobby/a/" << "./x" << "http://lobby/a/x";
    QTest::newRow("absolute url kept") << "http://lobby/a/" << "https://exit.example/bye" << "https://exit.example/bye";
    // With no usable root the path comes back as it was given. The next row shows that a root of
    // another scheme than http or https counts as unusable too.
    QTest::newRow("empty root") << "" << "/lobby/ping" << "/lobby/ping";
    QTest::newRow("non-http root") << "wss://lobby/" << "/lobby/ping" << "/lobby/ping";
}

void tst_LobbyService::resolve()
{
    QFETCH(QString, root);
    QFETCH(QString, url);
    QFETCH(QString, resolved);
    // No server is needed: resolve() is asked directly and makes no request.
    LobbyService service(LobbyService::Kind::Service2);
    service.setRootUrl(root);
    QCOMPARE(service.resolve(url), resolved);
}

void tst_LobbyService::callsUseTheirPathsWithEncodedValues_data()
{
    // The number is the case label of the switch in the test below, so rows and cases have to
    // change together. A number without a case of its own ends up in continueLaunchGame().
    QTest::addColumn<int>("call");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("target"); // path and query as they reach the server
    QTest::newRow("logout") << 0 << "POST" << "/lobby/logout";
    QTest::newRow("groups") << 1 << "GET" << "/lobby/groups";
    // An empty currency leaves the query out altogether instead of sending "currency=".
    QTest::newRow("games without currency") << 2 << "GET" << "/lobby/groups/slots";
    // The slash of "top/10" travels as %2F and the name stays one path segment. Unescaped, it
    // would read as group "top" with a further segment "10".
    QTest::newRow("games with currency") << 3 << "GET" << "/lobby/groups/top%2F10?currency=EUR";
    // A bare & would end the value after "E" and start a second parameter named "R".
    QTest::newRow("jackpots") << 4 << "GET" << "/lobby/jackpots?currency=E%26R";
    QTest::newRow("balance") << 5 << "GET" << "/lobby/balance";
    QTest::newRow("ping") << 6 << "GET" << "/lobby/ping";
    // A bare ? in the game's name would start the query early and cut the path to
    // /lobby/launch/lucky.
    QTest::newRow("initiate launch") << 7 << "GET" << "/lobby/launch/lucky%3F7?currency=USD";
    // The plus sign is escaped because form decoding reads a bare + as a space, which would change
    // the token.
    QTest::newRow("continue launch") << 8 << "GET" << "/marvane/sessions/launch?token=t%2Bk&sign=s%3D%3D";
}

void tst_LobbyService::callsUseTheirPathsWithEncodedValues()
{
    QFETCH(int, call);
    QFETCH(QString, method);
    QFETCH(QString, target);
    TestHttpServer server;
    QString seen;
    QByteArray seenMethod;
    server.routePrefix(QStringLiteral("/"), [&](const TestHttpServer::Request &r) {
        seenMethod = r.method;
        // The raw path is recorded, because decoding would turn %2F back into a slash and hide the
        // very difference the rows check.
        seen = r.rawPath + (r.query.isEmpty() ? QString() : QStringLiteral("?") + r.query);
        return TestHttpServer::Reply::ok("{}");
    });
    LobbyService service(LobbyService::Kind::Service2);
    // The root has a folder on purpose: the expected targets do not contain /casino/, so each call
    // must use a path that starts at the server's root.
    service.setRootUrl(server.url(QStringLiteral("/casino/")).toString());
    int answers = 0;
    // A 200 adds 1 and any other status adds 100, so a failed call can never bring the sum to the
    // expected 1: a single 404 gives 100 and the wait below runs out.
    const auto done = [&](const HttpResponse &r) { answers += r.statusCode == 200 ? 1 : 100; };
    switch (call) {
    case 0: service.logout(done); break;
    case 1: service.getGameGroups(done); break;
    case 2: service.getGames(QStringLiteral("slots"), QStringLiteral(""), done); break;
    case 3: service.getGames(QStringLiteral("top/10"), QStringLiteral("EUR"), done); break;
    case 4: service.getJackpots(QStringLiteral("E&R"), done); break;
    case 5: service.getBalance(done); break;
    case 6: service.ping(done); break;
    case 7: service.initiateLaunchGame(QStringLiteral("lucky?7"), QStringLiteral("USD"), done); break;
    default: service.continueLaunchGame(QStringLiteral("t+k"), QStringLiteral("s=="), done); break;
    }
    // Has to come before the two checks below: seen and seenMethod are filled by the server's
    // handler while the event loop runs.
    QTRY_COMPARE(answers, 1);
    QCOMPARE(QString::fromLatin1(seenMethod), method);
    QCOMPARE(seen, target);
}

// Each kind of service has its own launch call. Both instances are asked for the other kind's call
// first, which must neither send a request nor call the handler; only the last call is a valid
// one.
void tst_LobbyService::launchCallsBelongToTheirInstance()
{
    TestHttpServer server;
    server.routePrefix(QStringLiteral("/"), TestHttpServer::Reply::ok("{}"));
    LobbyService two(LobbyService::Kind::Service2);
    LobbyService three(LobbyService::Kind::Service3);
    two.setRootUrl(server.baseUrl().toString());
    three.setRootUrl(server.baseUrl().toString());
    int answers = 0;
    const auto done = [&](const HttpResponse &) { ++answers; };
    two.launchGameStep(QStringLiteral("t"), QStringLiteral("s"), done); // not a call of this instance
    three.continueLaunchGame(QStringLiteral("t"), QStringLiteral("s"), done); // nor of this one
    three.launchGameStep(QStringLiteral("a b"), QStringLiteral("c"), done);
    QTRY_COMPARE(answers, 1);
    // Counting answers alone would miss a request that went out and was still unanswered, so the
    // server's own count is checked as well.
    QCOMPARE(server.totalHits(), 1);
    QCOMPARE(server.lastRequest(QStringLiteral("/core-webapp/websocket/launch")).query,
             QStringLiteral("token=a%20b&sign=c"));
}

void tst_LobbyService::loginPostsItsForm()
{
    TestHttpServer server;
    server.route(QStringLiteral("/lobby/login"), TestHttpServer::Reply::ok("{}"));
    LobbyService service(LobbyService::Kind::Service2);
    service.setRootUrl(server.baseUrl().toString());
    int answers = 0;
    service.login(QStringLiteral("ann&co"), QStringLiteral("p=ss word"), [&](const HttpResponse &) { ++answers; });
    QTRY_COMPARE(answers, 1);
    const TestHttpServer::Request r = server.lastRequest(QStringLiteral("/lobby/login"));
    QCOMPARE(r.method, QByteArray("POST"));
    // The body is compared as one text, which fixes the order too: password comes first although
    // login() takes the name first. Without escaping, "ann&co" would split into a username "ann"
    // and a stray field "co".
    QCOMPARE(r.body, QByteArray("password=p%3Dss%20word&username=ann%26co"));
}

void tst_LobbyService::persistentHeadersReplaceTheCallers_data()
{
    // Header names are case-insensitive: the lobby's "Cookie" wins whatever the caller's spelling.
    QTest::addColumn<QString>("callerName");
    QTest::newRow("same case") << "Cookie";
    QTest::newRow("lower case") << "cookie";
    QTest::newRow("upper case") << "COOKIE";
    QTest::newRow("mixed case") << "cOOkie";
}

// Sends a request in which the caller and the service both supply a cookie, and checks that the
// service's value is the one that arrives, alone, while the caller's unrelated header is left in
// place.
void tst_LobbyService::persistentHeadersReplaceTheCallers()
{
    QFETCH(QString, callerName);
    TestHttpServer server;
    server.route(QStringLiteral("/lobby/ping"), TestHttpServer::Reply::ok("pong"));
    LobbyService service(LobbyService::Kind::Service2);
    service.setRootUrl(server.url(QStringLiteral("/casino/")).toString());
    service.setPersistentHeaders({{QStringLiteral("Cookie"), QStringLiteral("JSESSIONID=lobby")}});
    int answers = 0;
    service.exec(QStringLiteral("/lobby/ping"), [&](const HttpResponse &) { ++answers; }, QStringLiteral("GET"), {},
                 {{callerName, QStringLiteral("mine=1")}, {QStringLiteral("X-Extra"), QStringLiteral("kept")}});
    QTRY_COMPARE(answers, 1);
    const TestHttpServer::Request r = server.lastRequest(QStringLiteral("/lobby/ping"));
    QCOMPARE(r.header("cookie"), QByteArray("JSESSIONID=lobby"));
    // Looking up one value does not show whether a second Cookie header was sent beside it, so all
    // headers are walked and exactly one may be found.
    QByteArrayList cookies;
    for (const auto &header : r.headers) {
        // Relies on the server recording header names in lower case, however they were sent.
        // Otherwise the list would stay empty and the comparison below would fail.
        if (header.first == "cookie")
            cookies << header.second;
    }
    QCOMPARE(cookies, QByteArrayList({"JSESSIONID=lobby"}));
    // Replacement goes by header name; the caller's set as a whole is not discarded.
    QCOMPARE(r.header("x-extra"), QByteArray("kept"));
}

// An origin is scheme, host and port together. Two calls stay within the lobby's origin and must
// carry the cookie; the other two differ in port or in host name and must not.
void tst_LobbyService::cookieGoesOnlyToTheLobbysOrigin()
{
    TestHttpServer lobby;
    TestHttpServer other; // another port of the same host: another origin
    lobby.routePrefix(QStringLiteral("/"), TestHttpServer::Reply::ok("ok"));
    other.routePrefix(QStringLiteral("/"), TestHttpServer::Reply::ok("ok"));
    LobbyService service(LobbyService::Kind::Service2);
    service.setRootUrl(lobby.url(QStringLiteral("/casino/")).toString());
    service.setPersistentHeaders({{QStringLiteral("Cookie"), QStringLiteral("JSESSIONID=secret")}});
    int answers = 0;
    const auto done = [&](const HttpResponse &) { ++answers; };
    service.ping(done);
    // The path lies outside the root's /casino/ folder and still gets the cookie: the folder plays
    // no part in the origin.
    service.exec(lobby.url(QStringLiteral("/absolute")).toString(), done);
    service.exec(other.url(QStringLiteral("/exit")).toString(), done);
    service.exec(QStringLiteral("http://localhost:%1/exit").arg(lobby.port()), done); // same port, other host name
    // The requests may finish in any order, so all four answers are awaited before the first
    // record is read.
    QTRY_COMPARE(answers, 4);
    QCOMPARE(lobby.lastRequest(QStringLiteral("/lobby/ping")).header("cookie"), QByteArray("JSESSIONID=secret"));
    QCOMPARE(lobby.lastRequest(QStringLiteral("/absolute")).header("cookie"), QByteArray("JSESSIONID=secret"));
    QVERIFY(!other.lastRequest(QStringLiteral("/exit")).hasHeader("cookie"));
    // This /exit was reached through "localhost". The same server answered, yet the different host
    // name alone makes it another origin.
    QVERIFY(!lobby.lastRequest(QStringLiteral("/exit")).hasHeader("cookie"));
}

void tst_LobbyService::cookieStaysOffTheSameHostAndPortUnderAnotherScheme()
{
    // A lobby on https and a plain http server on the very same host and port
    // are two origins: the cookie must not travel in the clear.
    TestHttpServer plain;
    plain.routePrefix(QStringLiteral("/"), TestHttpServer::Reply::ok("ok"));
    LobbyService service(LobbyService::Kind::Service2);
    // Only the scheme of the plain server's address is changed. Nothing has to answer https there,
    // because the single call below uses an absolute http URL.
    service.setRootUrl(plain.url(QStringLiteral("/casino/"))
                           .toString()
                           .replace(QStringLiteral("http://"), QStringLiteral("https://")));
    service.setPersistentHeaders({{QStringLiteral("Cookie"), QStringLiteral("JSESSIONID=secret")}});
    int answers = 0;
    service.exec(plain.url(QStringLiteral("/exit")).toString(), [&](const HttpResponse &) { ++answers; });
    QTRY_COMPARE(answers, 1);
    // Makes sure the request really arrived, so that the missing cookie is read from an actual
    // request.
    QCOMPARE(plain.hits(QStringLiteral("/exit")), 1);
    QVERIFY(!plain.lastRequest(QStringLiteral("/exit")).hasHeader("cookie"));
}

void tst_LobbyService::cookieNeverFollowsARedirectOutOfTheOrigin_data()
{
    // The lobby's answers to its ping, hop by hop: "here:/p" stays on the
    // lobby, "other:/p" goes to another port of the same host (another origin).
    QTest::addColumn<QStringList>("hops");
    QTest::addColumn<bool>("reachesTheEnd"); // the last hop answers and the ping succeeds
    QTest::newRow("to another origin") << QStringList{QStringLiteral("other:/steal")} << false;
    QTest::newRow("within the lobby") << QStringList{QStringLiteral("here:/lobby/pong")} << true;
    // The first hop is allowed and the second is not, so the origin has to be checked at each hop
    // and not just at the first.
    QTest::newRow("within the lobby, then out")
        << QStringList{QStringLiteral("here:/lobby/hop"), QStringLiteral("other:/steal")} << false;
    // This Location has no scheme or host; it has to be resolved against the lobby's address
    // before its origin can be judged.
    QTest::newRow("within the lobby, relative") << QStringList{QStringLiteral("/lobby/pong")} << true;
}

// Builds a chain of redirects from the row, pings its start and checks where the chain ended. A
// hop out of the origin must end the call with an answer that has no data, not with silence.
void tst_LobbyService::cookieNeverFollowsARedirectOutOfTheOrigin()
{
    QFETCH(QStringList, hops);
    QFETCH(bool, reachesTheEnd);
    TestHttpServer lobby;
    TestHttpServer other;
    // Turns a hop into a Location value: the five characters of "here:" or the six of "other:" are
    // cut off and the rest becomes a full URL on that server. A hop without a prefix is passed on
    // as it is.
    const auto location = [&](const QString &hop) -> QByteArray {
        if (hop.startsWith(QLatin1String("here:")))
            return lobby.url(hop.mid(5)).toEncoded();
        if (hop.startsWith(QLatin1String("other:")))
            return other.url(hop.mid(6)).toEncoded();
        return hop.toUtf8();
    };
    const auto pathOf = [](const QString &hop) { return hop.mid(hop.indexOf(QLatin1Char('/'))); };
    QString from = QStringLiteral("/lobby/ping");
    // Each turn makes the current path redirect to the next hop and then moves on to that hop's
    // path. For "here:/lobby/hop", "other:/steal" the lobby sends /lobby/ping to /lobby/hop and
    // that to the other server's /steal. The final route is then the lobby's own /steal, which
    // nothing requests.
    for (const QString &hop : hops) {
        lobby.route(from, TestHttpServer::Reply::withStatus(302).header("Location", location(hop)));
        from = pathOf(hop);
    }
    lobby.route(from, TestHttpServer::Reply::ok("pong"));
    // The other server would answer any path with success, so a redirect followed by mistake would
    // show both in its hit count and as data in the answer.
    other.routePrefix(QStringLiteral("/"), TestHttpServer::Reply::ok("stolen"));

    LobbyService service(LobbyService::Kind::Service2);
    service.setRootUrl(lobby.url(QStringLiteral("/")).toString());
    service.setPersistentHeaders({{QStringLiteral("Cookie"), QStringLiteral("JSESSIONID=secret")}});
    QList<HttpResponse> got;
    service.ping([&](const HttpResponse &r) { got << r; });
    QTRY_COMPARE(got.size(), 1);
    // The other origin never sees a request of the ping, with or without the cookie.
    QCOMPARE(other.totalHits(), 0);
    QCOMPARE(got.first().hasData(), reachesTheEnd);
    if (reachesTheEnd) {
        QCOMPARE(got.first().data, QStringLiteral("pong"));
        // The cookie must also survive a permitted redirect: this is the request for the last hop,
        // not the first one.
        QCOMPARE(lobby.lastRequest(from).header("cookie"), QByteArray("JSESSIONID=secret"));
    }
}

void tst_LobbyService::unknownMethodSendsNothing()
{
    ScopedVirtualScheduler clock;
    TestHttpServer server;
    server.routePrefix(QStringLiteral("/"), TestHttpServer::Reply::ok("ok"));
    // No root URL is set, which is why the calls below pass absolute addresses.
    LobbyService service(LobbyService::Kind::Service3);
    int putAnswers = 0;
    int getAnswers = 0;
    // The PUT makes no request at all, on any connection.
    const auto made = Settling::repliesMadeBy(*NetworkAccess::manager(), [&] {
        service.exec(
            server.url(QStringLiteral("/x")).toString(), [&](const HttpResponse &) { ++putAnswers; },
            QStringLiteral("PUT"));
    });
    // The list holds the replies created on the shared manager while the lambda ran, so an empty
    // one shows at once that no request was started.
    QCOMPARE(made.size(), 0);
    // The counterpart on the same service: it shows that the service and the route work, so the
    // silence after the PUT is due to its method.
    service.exec(
        server.url(QStringLiteral("/y")).toString(), [&](const HttpResponse &) { ++getAnswers; },
        QStringLiteral("GET"));
    QTRY_COMPARE(getAnswers, 1);
    // Nor is its handler called later: not by a timer, not by a queued call.
    clock->advance(10 * 60 * 1000);
    QVERIFY(Settling::postedEventsDelivered());
    QCOMPARE(putAnswers, 0);
    QCOMPARE(getAnswers, 1);
    QCOMPARE(server.totalHits(), 1);
    QVERIFY(!server.hasRequest(QStringLiteral("/x")));
}

// A handler is called for failures too, whether the server refuses or the connection breaks, and
// the status tells the two apart.
void tst_LobbyService::failureStillReachesTheHandler()
{
    TestHttpServer server;
    server.route(QStringLiteral("/lobby/balance"), TestHttpServer::Reply::withStatus(401, "no"));
    server.route(QStringLiteral("/lobby/ping"), TestHttpServer::Reply::drop());
    LobbyService service(LobbyService::Kind::Service2);
    service.setRootUrl(server.baseUrl().toString());
    QList<int> statuses;
    service.getBalance([&](const HttpResponse &r) { statuses << r.statusCode; });
    QTRY_COMPARE(statuses.size(), 1);
    // Sent only after the first answer is in, so the order of the list is fixed.
    service.ping([&](const HttpResponse &r) { statuses << r.statusCode; });
    // A dropped connection never delivered a status line, so its status is 0, while the refusal
    // keeps its 401.
    QTRY_COMPARE(statuses, QList<int>({LobbyService::HTTP_UNAUTHORIZED, 0}));
}

void tst_LobbyService::cancelStopsThePendingCalls()
{
    ScopedVirtualScheduler clock;
    TestHttpServer server;
    // The server takes the request and never answers, which keeps both calls pending until
    // cancel().
    server.route(QStringLiteral("/lobby/ping"), TestHttpServer::Reply::stall());
    LobbyService service(LobbyService::Kind::Service2);
    service.setRootUrl(server.baseUrl().toString());
    int answers = 0;
    const auto cancelled = Settling::repliesMadeBy(*NetworkAccess::manager(), [&] {
        service.ping([&](const HttpResponse &) { ++answers; });
        service.ping([&](const HttpResponse &) { ++answers; });
    });
    QCOMPARE(cancelled.size(), 2);
    // Waits until both requests are at the server, so that cancel() meets calls already under way
    // and not just queued ones.
    QTRY_COMPARE(server.hits(QStringLiteral("/lobby/ping")), 2);
    service.cancel();
    // Neither answers: their replies are gone, no time-out of theirs is
    // left, and the queue is drained.
    QVERIFY(Settling::allDestroyed(cancelled));
    clock->advance(10 * 60 * 1000);
    QVERIFY(Settling::postedEventsDelivered());
    QCOMPARE(answers, 0);
}

// The accessors hand out one shared object per kind, and what is set on one must not show on the
// other. Both outlive this test, so a test added after it would find the root URL and cookie set
// here on casinoService2(), and the last two checks need casinoService3() untouched until now.
void tst_LobbyService::twoInstancesKeepTheirOwnState()
{
    LobbyService &two = LobbyService::casinoService2();
    LobbyService &three = LobbyService::casinoService3();
    QVERIFY(&two != &three);
    QCOMPARE(&two, &LobbyService::casinoService2());
    QCOMPARE(two.kind(), LobbyService::Kind::Service2);
    QCOMPARE(three.kind(), LobbyService::Kind::Service3);
    two.setRootUrl(QStringLiteral("https://lobby/"));
    two.setPersistentHeaders({{QStringLiteral("Cookie"), QStringLiteral("c=1")}});
    QCOMPARE(three.rootUrl(), QStringLiteral(""));
    QVERIFY(three.persistentHeaders().isEmpty());
}

QTEST_GUILESS_MAIN(tst_LobbyService)
#include "tst_lobbyservice.moc"
