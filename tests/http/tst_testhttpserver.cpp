/*
 * Checks the TestHttpServer fixture with a plain QNetworkAccessManager: which route answers a
 * path, what is counted and when a connection is reused. Requests go out one at a time and each is
 * awaited, so bodies, hits and connections can be compared as exact values.
 */
#include "support/TestHttpServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

// The fixture other tests rely on: routing, counting and connection reuse.
class tst_TestHttpServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void routesExactThenLongestPrefixThen404();
    void keepAliveReusesTheConnection_data();
    void keepAliveReusesTheConnection();

private:
    // The reply becomes a child of the test object, so callers need not delete it; it lives as
    // long as the test object does.
    QNetworkReply *get(const QUrl &url)
    {
        QNetworkReply *reply = m_nam.get(QNetworkRequest(url));
        reply->setParent(this);
        return reply;
    }
    QNetworkAccessManager m_nam;
};

void tst_TestHttpServer::routesExactThenLongestPrefixThen404()
{
    TestHttpServer server;
    server.route(QStringLiteral("/a/b"), TestHttpServer::Reply::ok("exact"));
    server.routePrefix(QStringLiteral("/a/"), TestHttpServer::Reply::ok("short"));
    // "/a/b/c?q=1" matches both prefixes and the longer one must win, although it was added later.
    // The echoed path also shows that the query is not part of it.
    server.routePrefix(QStringLiteral("/a/b/"), [](const TestHttpServer::Request &r) {
        return TestHttpServer::Reply::ok((QStringLiteral("long ") + r.path).toUtf8());
    });
    const QStringList paths{QStringLiteral("/a/b"), QStringLiteral("/a/b/c?q=1"), QStringLiteral("/a/x"),
                            QStringLiteral("/nope")};
    const QStringList bodies{QStringLiteral("exact"), QStringLiteral("long /a/b/c"), QStringLiteral("short"),
                             QStringLiteral("not found")};
    for (int i = 0; i < paths.size(); ++i) {
        QNetworkReply *reply = get(server.url(paths[i]));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(QString::fromUtf8(reply->readAll()), bodies[i]);
    }
    QCOMPARE(server.hits(QStringLiteral("/a/b/c")), 1);
    QCOMPARE(server.lastRequest(QStringLiteral("/a/b/c")).queryValue(QStringLiteral("q")), QStringLiteral("1"));
    // A request that no route matches is still recorded, which is why the total is four.
    QCOMPARE(server.hits(QStringLiteral("/nope")), 1);
    QCOMPARE(server.totalHits(), 4);
}

void tst_TestHttpServer::keepAliveReusesTheConnection_data()
{
    QTest::addColumn<bool>("keepAlive");
    QTest::addColumn<int>("connections");
    QTest::newRow("kept alive") << true << 1;
    QTest::newRow("closed each time") << false << 3;
}

void tst_TestHttpServer::keepAliveReusesTheConnection()
{
    QFETCH(bool, keepAlive);
    QFETCH(int, connections);
    TestHttpServer server;
    server.setKeepAlive(keepAlive);
    server.route(QStringLiteral("/k"), TestHttpServer::Reply::ok("k"));
    QNetworkAccessManager nam; // a fresh pool per row
    for (int i = 0; i < 3; ++i) {
        QNetworkReply *reply = nam.get(QNetworkRequest(server.url(QStringLiteral("/k"))));
        // Waiting here is what makes reuse possible: requests sent side by side would open
        // parallel connections even with keep-alive.
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->readAll(), QByteArray("k"));
        reply->deleteLater();
    }
    QCOMPARE(server.connectionCount(), connections);
}

QTEST_GUILESS_MAIN(tst_TestHttpServer)
#include "tst_testhttpserver.moc"
