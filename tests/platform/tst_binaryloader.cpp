#include "support/Settling.h"
#include "support/TestHttpServer.h"
#include "support/VirtualScheduler.h"

#include "platform/BinaryLoader.h"
#include "platform/NetworkAccess.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {

// Sets the loaders' transfer time-out for one test and puts it back.
struct ScopedTimeout
{
    explicit ScopedTimeout(int ms) { UrlBinaryLoader::setTransferTimeoutMs(ms); }
    ~ScopedTimeout() { UrlBinaryLoader::setTransferTimeoutMs(saved); }
    int saved = UrlBinaryLoader::transferTimeoutMs();
};

// Sets the loaders' size limit for one test and puts it back.
struct ScopedMaxBytes
{
    explicit ScopedMaxBytes(qint64 bytes) { UrlBinaryLoader::setMaxBytes(bytes); }
    ~ScopedMaxBytes() { UrlBinaryLoader::setMaxBytes(saved); }
    qint64 saved = UrlBinaryLoader::maxBytes();
};

// What one loader reported.
struct Outcome
{
    explicit Outcome(BinaryLoader &loader)
        : completes(&loader, &BinaryLoader::complete)
        , failures(&loader, &BinaryLoader::failed)
    {
    }
    int reports() const { return int(completes.size() + failures.size()); }
    QString error() const { return failures.isEmpty() ? QString() : failures.first().first().toString(); }
    QSignalSpy completes;
    QSignalSpy failures;
};

// Waits until the server has the request, so the fetch is really under way.
bool waitForRequest(TestHttpServer &server, const QString &path)
{
    return QTest::qWaitFor([&] { return server.hasRequest(path); }, 10000);
}

} // namespace

class tst_BinaryLoader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportsOneOutcome_data();
    void reportsOneOutcome();
    void stalledFetchTimesOut();
    void bytesArrivingRestartTheTimeout();
    void timeoutOffOrCancelledReportsNothing_data();
    void timeoutOffOrCancelledReportsNothing();
    void largeFilesAreRefused_data();
    void largeFilesAreRefused();
    void loadersShareTheOneNetworkRoad();
};

void tst_BinaryLoader::reportsOneOutcome_data()
{
    QTest::addColumn<TestHttpServer::Reply>("reply");
    QTest::addColumn<QByteArray>("bytes"); // empty: a failure is expected
    QTest::addColumn<QString>("errorPart");
    auto row = [](const char *name, const TestHttpServer::Reply &reply, const QByteArray &bytes,
                  const QString &errorPart) { QTest::newRow(name) << reply << bytes << errorPart; };
    row("2xx answer", TestHttpServer::Reply::ok("game bytes"), "game bytes", QString());
    row("404", TestHttpServer::Reply::withStatus(404, "missing"), {}, QStringLiteral("HTTP status 404"));
    row("dropped connection", TestHttpServer::Reply::drop(), {}, QString());
    row("truncated body", TestHttpServer::Reply::truncate(QByteArray(4000, 'b')), {}, QString());
}

void tst_BinaryLoader::reportsOneOutcome()
{
    QFETCH(TestHttpServer::Reply, reply);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, errorPart);
    ScopedVirtualScheduler clock;
    TestHttpServer server;
    server.route(QStringLiteral("/game/a.bin"), reply);
    UrlBinaryLoader loader;
    Outcome out(loader);
    QSignalSpy progress(&loader, &BinaryLoader::progress);
    const auto replies = Settling::repliesMadeBy(
        *NetworkAccess::manager(), [&] { loader.load(server.url(QStringLiteral("/game/a.bin?token=secret"))); });
    QCOMPARE(replies.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(out.reports() > 0, 10000);
    // A second report would be a fault. None can come once the reply is
    // gone, the time-out is long past and the queue is drained.
    QVERIFY(Settling::allDestroyed(replies));
    clock->advance(10 * 60 * 1000);
    QVERIFY(Settling::postedEventsDelivered());
    QCOMPARE(out.reports(), 1);
    if (!bytes.isEmpty()) {
        QCOMPARE(out.completes.first().first().toByteArray(), bytes);
        // The loader passes the progress on, up to the whole file.
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last(), QVariantList({qint64(bytes.size()), qint64(bytes.size())}));
        return;
    }
    QVERIFY2(out.error().contains(errorPart), qPrintable(out.error()));
    QVERIFY2(!out.error().contains(QStringLiteral("secret")), qPrintable(out.error()));
}

void tst_BinaryLoader::stalledFetchTimesOut()
{
    ScopedVirtualScheduler clock;
    ScopedTimeout timeout(5000);
    TestHttpServer server;
    server.route(QStringLiteral("/game/slow.bin"), TestHttpServer::Reply::stall());
    server.route(QStringLiteral("/game/fast.bin"), TestHttpServer::Reply::ok("fast"));
    UrlBinaryLoader loader;
    Outcome out(loader);
    const auto slow = Settling::repliesMadeBy(
        *NetworkAccess::manager(), [&] { loader.load(server.url(QStringLiteral("/game/slow.bin?token=secret"))); });
    QVERIFY(waitForRequest(server, QStringLiteral("/game/slow.bin")));

    clock->advance(4999);
    QCoreApplication::processEvents();
    QCOMPARE(out.reports(), 0);
    clock->advance(1);
    QCOMPARE(out.failures.size(), 1);
    QCOMPARE(out.error(),
             QStringLiteral("Download of %1 failed: %2")
                 .arg(server.url(QStringLiteral("/game/slow.bin")).toString(), UrlBinaryLoader::TimeoutText));
    // The abort is not reported a second time: the aborted reply is gone and
    // the queue drained.
    QVERIFY(Settling::allDestroyed(slow));
    QVERIFY(Settling::postedEventsDelivered());
    QCOMPARE(out.reports(), 1);

    // The loader is good for the next fetch, and an old timer does not end it.
    loader.load(server.url(QStringLiteral("/game/fast.bin")));
    QVERIFY(out.completes.wait(10000));
    clock->advance(60000);
    QCOMPARE(out.reports(), 2);
}

void tst_BinaryLoader::bytesArrivingRestartTheTimeout()
{
    ScopedVirtualScheduler clock;
    ScopedTimeout timeout(5000);
    // A peer that sends its body only when the test says so.
    QTcpServer peer;
    QVERIFY(peer.listen(QHostAddress::LocalHost, 0));
    UrlBinaryLoader loader;
    Outcome out(loader);
    const auto replies = Settling::repliesMadeBy(*NetworkAccess::manager(), [&] {
        loader.load(QUrl(QStringLiteral("http://127.0.0.1:%1/game/trickle.bin").arg(peer.serverPort())));
    });
    QCOMPARE(replies.size(), 1);
    QNetworkReply *reply = replies.first();
    QSignalSpy headers(reply, &QNetworkReply::metaDataChanged);
    QVERIFY(peer.waitForNewConnection(10000));
    QTcpSocket *socket = peer.nextPendingConnection();
    QVERIFY(QTest::qWaitFor([&] { return socket->bytesAvailable() > 0; }, 10000));

    // Each write is awaited on the reply itself (the loader reads it only at
    // the end), not on the loader's progress, which Qt spaces out in real
    // time: the clock moves only once the bytes are in.
    socket->write("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\n");
    QVERIFY(QTest::qWaitFor([&] { return !headers.isEmpty(); }, 10000));
    clock->advance(4000);
    socket->write("abcd");
    QVERIFY(QTest::qWaitFor([&] { return reply->bytesAvailable() == 4; }, 10000));
    clock->advance(4000); // 8 s since the start, 4 s since the last byte
    QCoreApplication::processEvents();
    QCOMPARE(out.reports(), 0);
    clock->advance(1000);
    QCOMPARE(out.failures.size(), 1);
    QVERIFY2(out.error().endsWith(UrlBinaryLoader::TimeoutText), qPrintable(out.error()));
}

void tst_BinaryLoader::timeoutOffOrCancelledReportsNothing_data()
{
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("time-out off") << 0 << false;
    QTest::newRow("cancelled before the time-out") << 5000 << true;
}

void tst_BinaryLoader::timeoutOffOrCancelledReportsNothing()
{
    QFETCH(int, timeoutMs);
    QFETCH(bool, cancel);
    ScopedVirtualScheduler clock;
    ScopedTimeout timeout(timeoutMs);
    TestHttpServer server;
    server.route(QStringLiteral("/game/slow.bin"), TestHttpServer::Reply::stall());
    UrlBinaryLoader loader;
    Outcome out(loader);
    const auto replies = Settling::repliesMadeBy(*NetworkAccess::manager(),
                                                 [&] { loader.load(server.url(QStringLiteral("/game/slow.bin"))); });
    QVERIFY(waitForRequest(server, QStringLiteral("/game/slow.bin")));
    if (cancel) {
        loader.cancel();
        QVERIFY(Settling::allDestroyed(replies));
    }
    // The server never answers; what could still report is a timer (none is
    // left once the clock is far past any time-out) or a queued event.
    clock->advance(10 * 60 * 1000);
    QCOMPARE(clock->activeTimerCount(), 0);
    QVERIFY(Settling::postedEventsDelivered());
    QCOMPARE(out.reports(), 0);
}

void tst_BinaryLoader::largeFilesAreRefused_data()
{
    QTest::addColumn<TestHttpServer::Reply>("reply");
    QTest::addColumn<bool>("refused");
    QTest::newRow("at the limit") << TestHttpServer::Reply::ok(QByteArray(4096, 'v')) << false;
    QTest::newRow("one byte more") << TestHttpServer::Reply::ok(QByteArray(4097, 'v')) << true;
    // Refused on the announced length, before the body is there.
    QTest::newRow("announced larger, cut short") << TestHttpServer::Reply::truncate(QByteArray(200000, 'v')) << true;
    // Without a length the body itself is counted as it arrives.
    QTest::newRow("chunked, at the limit") << TestHttpServer::Reply::chunked(QByteArray(4096, 'v')) << false;
    QTest::newRow("chunked, one byte more") << TestHttpServer::Reply::chunked(QByteArray(4097, 'v')) << true;
    QTest::newRow("chunked, far over") << TestHttpServer::Reply::chunked(QByteArray(1024 * 1024, 'v')) << true;
    QTest::newRow("up to the close, one byte more")
        << TestHttpServer::Reply::closeDelimited(QByteArray(4097, 'v')) << true;
    QTest::newRow("up to the close, far over")
        << TestHttpServer::Reply::closeDelimited(QByteArray(1024 * 1024, 'v')) << true;
}

void tst_BinaryLoader::largeFilesAreRefused()
{
    QFETCH(TestHttpServer::Reply, reply);
    QFETCH(bool, refused);
    ScopedMaxBytes limit(4096);
    TestHttpServer server;
    server.route(QStringLiteral("/clips/big.flv"), reply);
    UrlBinaryLoader loader;
    Outcome out(loader);
    loader.load(server.url(QStringLiteral("/clips/big.flv")));
    QTRY_COMPARE(out.reports(), 1);
    if (refused) {
        QCOMPARE(out.error(),
                 QStringLiteral("Download of %1 failed: %2")
                     .arg(server.url(QStringLiteral("/clips/big.flv")).toString(), UrlBinaryLoader::TooLargeText));
    } else {
        QVERIFY2(out.failures.isEmpty(), qPrintable(out.error()));
        QCOMPARE(out.completes.first().first().toByteArray().size(), 4096);
    }
    QCoreApplication::processEvents();
    QCOMPARE(out.reports(), 1);
}

void tst_BinaryLoader::loadersShareTheOneNetworkRoad()
{
    TestHttpServer server;
    server.routePrefix(QStringLiteral("/clips/"), TestHttpServer::Reply::ok("clip"));
    // Two loaders made as the plain loader class makes them: no manager of
    // their own, their requests go where every other request goes.
    const BinaryLoaderFactory make = UrlBinaryLoader::factory();
    QObject owner;
    BinaryLoader *first = make(&owner);
    BinaryLoader *second = make(&owner);
    Outcome a(*first);
    Outcome b(*second);
    const auto made = Settling::repliesMadeBy(*NetworkAccess::manager(), [&] {
        first->load(server.url(QStringLiteral("/clips/a.flv")));
        second->load(server.url(QStringLiteral("/clips/b.flv")));
    });
    QCOMPARE(made.size(), 2);
    QVERIFY(owner.findChildren<QNetworkAccessManager *>().isEmpty());
    QTRY_COMPARE(a.reports() + b.reports(), 2);
    QCOMPARE(a.completes.size() + b.completes.size(), 2);
}

QTEST_GUILESS_MAIN(tst_BinaryLoader)
#include "tst_binaryloader.moc"
