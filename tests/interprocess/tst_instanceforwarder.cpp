/*
 * Plays two starts of one application inside a single process: one InstanceForwarder settles as
 * primary, then a second with the same AppId hands its arguments to it over a local socket. The
 * runtime folder has to be private and set before a forwarder starts, or the socket would not lie
 * at the path the tests use. Signal spies tell the outcomes apart: invoked on the running side,
 * and forwarded, failed or primary on the later one. Plain local sockets and a bare QLocalServer
 * play the peers that stay silent, never answer or belong to another user.
 */
#include "interprocess/InstanceForwarder.h"
#include "interprocess/LocalFrames.h"

#include "ForeignUserPeer.h"
#include "support/RuntimeDir.h"
#include "support/VirtualScheduler.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>
#include <vector>

namespace {
const QString AppId = QStringLiteral("com.kelto.Quaylight");

// Puts the body's length in front as four big-endian bytes. The size counts bytes, not characters:
// a body of 5 bytes starts with 00 00 00 05.
QByteArray rawFrame(const QByteArray &json)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(json.size()), out.data());
    return out + json;
}
} // namespace

class TestInstanceForwarder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void laterStartReachesTheRunningOne();
    void silentPeersCannotLoseALink();
    void unansweredStartIsNotForwarded();
    void anotherUsersPeerIsRefused();

private:
    // The running instance, settled as primary.
    InstanceForwarder &startPrimary();
    QString socketPath() const { return m_dir->path() + QStringLiteral("/instance#") + AppId; }

    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after the folder, so it is destroyed before it, in the same order as cleanup()
    // uses.
    std::unique_ptr<InstanceForwarder> m_primary;
};

void TestInstanceForwarder::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    usePrivateRuntimeDir(m_dir->path());
}

void TestInstanceForwarder::cleanup()
{
    m_primary.reset();
    m_dir.reset();
}

InstanceForwarder &TestInstanceForwarder::startPrimary()
{
    m_primary = std::make_unique<InstanceForwarder>(AppId);
    // wait() returns true only for an emission that comes while it waits, so this relies on
    // primary being raised from the event loop and not inside start().
    QSignalSpy primary(m_primary.get(), &InstanceForwarder::primary);
    m_primary->start({});
    if (!primary.wait(30000))
        qFatal("the first instance never settled");
    return *m_primary;
}

void TestInstanceForwarder::laterStartReachesTheRunningOne()
{
    InstanceForwarder &running = startPrimary();
    QVERIFY(QFileInfo::exists(socketPath()));
    QSignalSpy invoked(&running, &InstanceForwarder::invoked);

    InstanceForwarder later(AppId);
    QSignalSpy forwarded(&later, &InstanceForwarder::forwarded);
    QSignalSpy primary(&later, &InstanceForwarder::primary);
    later.start({QStringLiteral("dsklm2:%7B%7D"), QStringLiteral("second")});
    QTRY_COMPARE(forwarded.count(), 1);
    // A plain compare, not a waiting one: by the time the sender reports forwarded, the running
    // instance must already have raised invoked.
    QCOMPARE(invoked.count(), 1);
    QCOMPARE(invoked.at(0).at(0).toStringList(), (QStringList{QStringLiteral("dsklm2:%7B%7D"), QStringLiteral("second")}));
    QCOMPARE(primary.count(), 0);
    QTRY_COMPARE(running.incomingCount(), 0);
}

void TestInstanceForwarder::silentPeersCannotLoseALink()
{
    ScopedVirtualScheduler clock;
    InstanceForwarder &running = startPrimary();
    running.setSilentPeerTimeoutMs(4000);
    QSignalSpy invoked(&running, &InstanceForwarder::invoked);
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < 4; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(socketPath());
    }
    // A client can count as connected before the server has accepted it, so wait until all four
    // are counted before the later start competes with them.
    QTRY_COMPARE(running.incomingCount(), 4);

    // Every place is held: a later start still hands its link over, and only
    // then says it did.
    InstanceForwarder later(AppId);
    QSignalSpy forwarded(&later, &InstanceForwarder::forwarded);
    QSignalSpy failed(&later, &InstanceForwarder::failed);
    later.start({QStringLiteral("dsklm2:link")});
    // Waiting on the sum ends at whichever outcome comes first; the next line then tells which one
    // it was.
    QTRY_COMPARE(forwarded.count() + failed.count(), 1);
    QCOMPARE(forwarded.count(), 1);
    QCOMPARE(invoked.count(), 1);
    QCOMPARE(invoked.at(0).at(0).toStringList(), QStringList{QStringLiteral("dsklm2:link")});

    // And the silent ones go when their time is up.
    clock->advance(4000);
    for (const auto &socket : silent)
        QTRY_COMPARE(socket->state(), QLocalSocket::UnconnectedState);
    QCOMPARE(running.incomingCount(), 0);
}

void TestInstanceForwarder::unansweredStartIsNotForwarded()
{
    ScopedVirtualScheduler clock;
    // A running one that takes the connection and reads, but never answers.
    QLocalServer deaf;
    deaf.setSocketOptions(QLocalServer::UserAccessOption);
    // Listening here before the later start makes it find a running instance instead of settling
    // as primary itself.
    QVERIFY(deaf.listen(socketPath()));
    QByteArray heard;
    connect(&deaf, &QLocalServer::newConnection, this, [&] {
        QLocalSocket *socket = deaf.nextPendingConnection();
        connect(socket, &QLocalSocket::readyRead, this, [&heard, socket] { heard += socket->readAll(); });
    });

    InstanceForwarder later(AppId);
    QSignalSpy forwarded(&later, &InstanceForwarder::forwarded);
    QSignalSpy failed(&later, &InstanceForwarder::failed);
    QSignalSpy primary(&later, &InstanceForwarder::primary);
    later.start({QStringLiteral("dsklm2:link")});
    // The link must have arrived before the clock moves, otherwise the failure could come from an
    // earlier stage than the missing answer.
    QTRY_VERIFY(heard.contains("dsklm2:link"));
    clock->advance(3000);
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(forwarded.count(), 0);
    QCOMPARE(primary.count(), 0);
}

void TestInstanceForwarder::anotherUsersPeerIsRefused()
{
    if (::getuid() != 0)
        QSKIP("needs root to play another user");
    InstanceForwarder &running = startPrimary();
    QSignalSpy invoked(&running, &InstanceForwarder::invoked);
    // Opened up first so that file permissions do not stop the other user before the forwarder
    // sees the connection.
    ForeignUserPeer::openToEveryone(m_dir->path(), socketPath());
    const QByteArray frame = rawFrame(R"({"method":"invoke","arguments":["dsklm2:%7B%7D"]})");
    QCOMPARE(ForeignUserPeer::sendAsNobody(socketPath(), frame), ForeignUserPeer::HungUp);
    QCOMPARE(invoked.count(), 0);
    // The same frame from this user is taken: the refusal was the peer's user alone.
    QLocalSocket own;
    own.connectToServer(socketPath());
    QVERIFY(own.waitForConnected(30000));
    own.write(frame);
    QTRY_COMPARE(invoked.count(), 1);
}

QTEST_GUILESS_MAIN(TestInstanceForwarder)
#include "tst_instanceforwarder.moc"
