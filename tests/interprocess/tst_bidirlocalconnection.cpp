/*
 * Joins a slave and a master BiDirLocalConnection in one process and lets them call each other's
 * Handler over real local sockets in a temporary folder. Each side listens on its own address and
 * sends to the other's; a message names a method with its arguments, and the receiving Handler
 * records it for the test to compare. On the wire a message is a four-byte big-endian length
 * followed by JSON, so some tests write frames by hand through a raw socket. init() has to
 * redirect the runtime folder before anything listens, and cleanup() drops the connections before
 * that folder.
 */
#include "interprocess/BiDirLocalConnection.h"
#include "interprocess/LocalFrames.h"

#include "ForeignUserPeer.h"
#include "support/RuntimeDir.h"
#include "support/VirtualScheduler.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The slave gets MasterId as its peer and SlaveId as its own domain, the master the other way
// round. Swapping them on one side would leave the two with addresses that do not meet.
const QString SlaveId = QStringLiteral("com.kelto.Quaylight");
const QString MasterId = QStringLiteral("com.duskelm.Brisklet");

// The handler object of one side: records every call that arrives.
class Handler : public QObject
{
    Q_OBJECT
public:
    // In order of arrival, so tests can check the sequence as well as the number.
    QList<QPair<QString, QVariantList>> calls;

    // Q_INVOKABLE makes the method callable by name through the meta-object. A method with a
    // parameter receives the message's whole argument list as one QVariantList.
    Q_INVOKABLE void launchGame(const QVariantList &args) { calls.append({QStringLiteral("launchGame"), args}); }
    Q_INVOKABLE void closeGame() { calls.append({QStringLiteral("closeGame"), {}}); }
    Q_INVOKABLE void areYouHere() { calls.append({QStringLiteral("areYouHere"), {}}); }
    Q_INVOKABLE void ready() { calls.append({QStringLiteral("ready"), {}}); }
    Q_INVOKABLE void launcherClosed(const QVariantList &args) { calls.append({QStringLiteral("launcherClosed"), args}); }
};

// Puts the length in front of the JSON, for tests that write to the socket themselves.
// {"method":5} has 12 bytes, so it goes out as 00 00 00 0C and then the text. The content is not
// checked, which lets a test frame broken JSON correctly.
QByteArray rawFrame(const QByteArray &json)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(json.size()), out.data());
    return out + json;
}
} // namespace

class TestBiDirLocalConnection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void namesFollowTheRole();
    void messagesTravelBothWays();
    void socketIsOwnerOnly();
    void badFramesDropThePeer_data();
    void badFramesDropThePeer();
    void peerCannotReachInheritedMethods();
    void staleSocketIsRemoved();
    void liveHolderIsReported();
    void anotherUsersPeerIsRefused();
    void silentPeersCannotLockTheLobbyOut();
    void flushWithoutPeerDoesNotWait();
    void inProcessObjectsStayHome();

private:
    // An address doubles as the file name of its socket. This holds because init() made the
    // temporary folder the runtime folder.
    QString socketFile(const QString &address) const { return m_dir->path() + QLatin1Char('/') + address; }
    void makePair(Handler &slaveScope, Handler &masterScope);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BiDirLocalConnection> m_slave;
    std::unique_ptr<BiDirLocalConnection> m_master;
};

void TestBiDirLocalConnection::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    usePrivateRuntimeDir(m_dir->path());
}

void TestBiDirLocalConnection::cleanup()
{
    // The connections go while the folder with their sockets still exists. Resetting a pointer
    // that a test never filled does nothing, so this suits the tests without a pair too.
    m_slave.reset();
    m_master.reset();
    m_dir.reset();
}

void TestBiDirLocalConnection::makePair(Handler &slaveScope, Handler &masterScope)
{
    m_slave = std::make_unique<BiDirLocalConnection>(BiDirLocalConnection::ROLE_SLAVE, &slaveScope, MasterId);
    m_slave->setOwnDomain(SlaveId);
    m_master = std::make_unique<BiDirLocalConnection>(BiDirLocalConnection::ROLE_MASTER, &masterScope, SlaveId);
    m_master->setOwnDomain(MasterId);
    m_slave->listen();
    m_master->listen();
    // Checked without waiting: in a fresh folder listen() must have succeeded by the time it
    // returns. Where a socket file is already in place, the tests further down wait for the result
    // instead.
    QVERIFY(m_slave->isListening());
    QVERIFY(m_master->isListening());
}

// The roles mirror each other: the name the slave receives on ends in _TX, and so does the one the
// master sends on. A sending address carries the peer's domain, a receiving address one's own.
// Nothing listens here, so no handler is needed.
void TestBiDirLocalConnection::namesFollowTheRole()
{
    BiDirLocalConnection slave(BiDirLocalConnection::ROLE_SLAVE, nullptr, MasterId);
    slave.setOwnDomain(SlaveId);
    QCOMPARE(slave.receivingName(), QStringLiteral("BiDirConnection_TX"));
    QCOMPARE(slave.sendingName(), QStringLiteral("BiDirConnection_RX"));
    QCOMPARE(slave.sendingAddress(), QStringLiteral("app#com.duskelm.Brisklet:BiDirConnection_RX"));
    QCOMPARE(slave.receivingAddress(), QStringLiteral("app#com.kelto.Quaylight:BiDirConnection_TX"));

    // The fourth argument replaces the default base name; the suffix still follows the role.
    BiDirLocalConnection master(BiDirLocalConnection::ROLE_MASTER, nullptr, SlaveId, QStringLiteral("Other"));
    QCOMPARE(master.sendingName(), QStringLiteral("Other_TX"));
    QCOMPARE(master.receivingName(), QStringLiteral("Other_RX"));
}

void TestBiDirLocalConnection::messagesTravelBothWays()
{
    Handler slaveScope, masterScope;
    makePair(slaveScope, masterScope);

    m_slave->send(QStringLiteral("ready"));
    QTRY_COMPARE(masterScope.calls.size(), 1);
    QCOMPARE(masterScope.calls.at(0).first, QStringLiteral("ready"));

    const QVariantMap params{{QStringLiteral("type"), QStringLiteral("SYLVARA")}, {QStringLiteral("n"), 3}};
    // Three messages leave without waiting in between, so the receiver has to separate the frames
    // and keep their order.
    m_master->send(QStringLiteral("launchGame"), {params});
    m_master->send(QStringLiteral("areYouHere"));
    m_master->send(QStringLiteral("closeGame"));
    QTRY_COMPARE(slaveScope.calls.size(), 3);
    QCOMPARE(slaveScope.calls.at(0).first, QStringLiteral("launchGame"));
    QCOMPARE(slaveScope.calls.at(0).second.value(0).toMap(), params);
    QCOMPARE(slaveScope.calls.at(1).first, QStringLiteral("areYouHere"));
    QCOMPARE(slaveScope.calls.at(2).first, QStringLiteral("closeGame"));

    // A call without arguments reaches a one-argument handler with none.
    m_master->send(QStringLiteral("launchGame"));
    QTRY_COMPARE(slaveScope.calls.size(), 4);
    QVERIFY(slaveScope.calls.at(3).second.isEmpty());
}

void TestBiDirLocalConnection::socketIsOwnerOnly()
{
    Handler slaveScope, masterScope;
    makePair(slaveScope, masterScope);
    struct stat info {};
    // Asks the file system itself, because the mode of the socket file decides which users may
    // connect.
    QCOMPARE(::stat(QFile::encodeName(socketFile(m_slave->receivingAddress())).constData(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    // Not one permission bit for group or others may be set: 0700 or 0600 would pass, 0660 would
    // not.
    QCOMPARE(info.st_mode & (S_IRWXG | S_IRWXO), 0u);
    QCOMPARE(info.st_uid, ::getuid());
}

void TestBiDirLocalConnection::badFramesDropThePeer_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray huge(4, Qt::Uninitialized);
    // One byte more than a frame may have. The announced body never follows, so the receiver has
    // to hang up on the length alone instead of waiting for the rest.
    qToBigEndian<quint32>(LocalFrames::MaxFrameBytes + 1, huge.data());
    QTest::newRow("length past the bound") << huge;
    // From here on the length is right and the content is wrong: unreadable text, then JSON that
    // is no object, then an object whose method is no text.
    QTest::newRow("not json") << rawFrame("{nope");
    QTest::newRow("json array") << rawFrame("[1,2]");
    QTest::newRow("method not a text") << rawFrame(R"({"method":5})");
}

void TestBiDirLocalConnection::badFramesDropThePeer()
{
    QFETCH(QByteArray, bytes);
    Handler slaveScope, masterScope;
    makePair(slaveScope, masterScope);

    QLocalSocket raw;
    raw.connectToServer(socketFile(m_slave->receivingAddress()));
    QVERIFY(raw.waitForConnected(5000));
    QSignalSpy closed(&raw, &QLocalSocket::disconnected);
    // A valid call follows the bad bytes in the same write. If the receiver merely skipped the bad
    // frame and read on, closeGame would be recorded and the check below would fail.
    raw.write(bytes + rawFrame(R"({"method":"closeGame"})"));
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(slaveScope.calls.isEmpty());

    // The channel itself goes on serving well-behaved peers.
    m_master->send(QStringLiteral("areYouHere"));
    QTRY_COMPARE(slaveScope.calls.size(), 1);
}

// Names from the peer are looked up on a QObject, which brings invokable methods and signals of
// its own. Only those that Handler itself declares may be called.
void TestBiDirLocalConnection::peerCannotReachInheritedMethods()
{
    Handler slaveScope, masterScope;
    makePair(slaveScope, masterScope);
    QPointer<Handler> alive(&slaveScope);
    QSignalSpy renamed(&slaveScope, &QObject::objectNameChanged);
    m_master->send(QStringLiteral("deleteLater"));
    m_master->send(QStringLiteral("objectNameChanged"), {QStringLiteral("x")});
    m_master->send(QStringLiteral("areYouHere"));
    // areYouHere was sent last and messages keep their order, so once it is recorded the two
    // before it have been dealt with.
    QTRY_COMPARE(slaveScope.calls.size(), 1);
    // Carries out any deletion still pending, so that the pointer being alive afterwards shows
    // that none was requested.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(alive);
    QCOMPARE(renamed.count(), 0);
}

void TestBiDirLocalConnection::staleSocketIsRemoved()
{
    // A socket file whose program died: bound, never listened to, not removed.
    BiDirLocalConnection probe(BiDirLocalConnection::ROLE_SLAVE, nullptr, MasterId);
    // Serves only to work out the address; it never listens.
    probe.setOwnDomain(SlaveId);
    const QByteArray path = QFile::encodeName(socketFile(probe.receivingAddress()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr {};
    addr.sun_family = AF_UNIX;
    qstrncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path));
    // bind() creates the socket file, and closing the descriptor does not remove it. What is left
    // is a file that refuses every connection, as after a crash.
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(QString::fromLocal8Bit(path)));

    Handler slaveScope, masterScope;
    m_slave = std::make_unique<BiDirLocalConnection>(BiDirLocalConnection::ROLE_SLAVE, &slaveScope, MasterId);
    m_slave->setOwnDomain(SlaveId);
    QSignalSpy errors(m_slave.get(), &BiDirLocalConnection::asyncError);
    m_slave->listen();
    QTRY_VERIFY(m_slave->isListening());
    QCOMPARE(errors.count(), 0);

    m_master = std::make_unique<BiDirLocalConnection>(BiDirLocalConnection::ROLE_MASTER, &masterScope, SlaveId);
    m_master->setOwnDomain(MasterId);
    m_master->send(QStringLiteral("areYouHere"));
    // A delivered message shows that the new socket sits at the very path the master connects to.
    QTRY_COMPARE(slaveScope.calls.size(), 1);
}

void TestBiDirLocalConnection::liveHolderIsReported()
{
    BiDirLocalConnection naming(BiDirLocalConnection::ROLE_SLAVE, nullptr, MasterId);
    naming.setOwnDomain(SlaveId);
    // A server that really listens stands for another running program. Unlike the stale file
    // above, this socket accepts connections and so must not be removed.
    QLocalServer holder;
    QVERIFY(holder.listen(socketFile(naming.receivingAddress())));

    Handler scope;
    m_slave = std::make_unique<BiDirLocalConnection>(BiDirLocalConnection::ROLE_SLAVE, &scope, MasterId);
    m_slave->setOwnDomain(SlaveId);
    QSignalSpy errors(m_slave.get(), &BiDirLocalConnection::asyncError);
    m_slave->listen();
    QTRY_COMPARE(errors.count(), 1);
    // The error text has to name the address in dispute.
    QVERIFY(errors.at(0).at(0).toString().contains(naming.receivingAddress()));
    QVERIFY(!m_slave->isListening());
    QVERIFY(holder.isListening()); // the holder's socket is left alone
}

void TestBiDirLocalConnection::anotherUsersPeerIsRefused()
{
    // Only root may switch the child process to another user, so the test is skipped for everyone
    // else.
    if (::getuid() != 0)
        QSKIP("needs root to play another user");
    Handler slaveScope, masterScope;
    makePair(slaveScope, masterScope);
    const QString path = socketFile(m_slave->receivingAddress());
    // Has to follow makePair(), which creates the socket file. With the owner-only mode still in
    // place the child would already fail to connect and return CannotConnect, and the check of the
    // peer's user would never be reached.
    ForeignUserPeer::openToEveryone(m_dir->path(), path);
    // The other side hangs up on nobody, and nothing it sent is heard.
    QCOMPARE(ForeignUserPeer::sendAsNobody(path, rawFrame(R"({"method":"closeGame"})")), ForeignUserPeer::HungUp);
    QVERIFY(slaveScope.calls.isEmpty());
}

void TestBiDirLocalConnection::silentPeersCannotLockTheLobbyOut()
{
    ScopedVirtualScheduler clock;
    Handler slaveScope, masterScope;
    makePair(slaveScope, masterScope);
    m_slave->setSilentPeerTimeoutMs(5000);
    const QString path = socketFile(m_slave->receivingAddress());
    std::vector<std::unique_ptr<QLocalSocket>> silent;
    for (int i = 0; i < 8; ++i) {
        silent.push_back(std::make_unique<QLocalSocket>());
        silent.back()->connectToServer(path);
    }
    // Waits until all eight are accepted, so the places are really taken before the master tries.
    QTRY_COMPARE(m_slave->incomingCount(), 8);

    // Every place is held by a peer that says nothing: the lobby gets through all the same.
    m_master->send(QStringLiteral("launchGame"), {QVariantMap{{QStringLiteral("a"), 1}}});
    // The virtual clock has not moved yet, so none of the silent peers has timed out: the master
    // must get in while they are still connected.
    QTRY_COMPARE(slaveScope.calls.size(), 1);

    // The silent ones go when their time is up; the lobby, which spoke, stays.
    clock->advance(5000);
    for (const auto &socket : silent)
        QTRY_COMPARE(socket->state(), QLocalSocket::UnconnectedState);
    // Of the eight silent peers and the master, only the master is left, although its connection
    // has been open for the full 5000 ms as well.
    QCOMPARE(m_slave->incomingCount(), 1);
    m_master->send(QStringLiteral("closeGame"));
    QTRY_COMPARE(slaveScope.calls.size(), 2);
    QCOMPARE(slaveScope.calls.at(1).first, QStringLiteral("closeGame"));
}

// No master exists here, so the message can never be delivered. whenFlushed() must call back all
// the same, or a program that waits for it before closing would hang.
void TestBiDirLocalConnection::flushWithoutPeerDoesNotWait()
{
    Handler scope;
    BiDirLocalConnection slave(BiDirLocalConnection::ROLE_SLAVE, &scope, MasterId);
    slave.setOwnDomain(SlaveId);
    slave.send(QStringLiteral("launcherClosed"), {QVariantMap{}});
    bool done = false;
    slave.whenFlushed([&done] { done = true; });
    QTRY_VERIFY(done);
}

// A pointer means nothing in another process, so an entry that holds a QObject is left out of the
// message while its neighbours are still sent.
void TestBiDirLocalConnection::inProcessObjectsStayHome()
{
    Handler slaveScope, masterScope;
    makePair(slaveScope, masterScope);
    QObject storage;
    const QVariantMap params{{QStringLiteral("serverUrl"), QStringLiteral("http://h")},
                             {QStringLiteral("gameConfStorage"), QVariant::fromValue(&storage)}};
    m_slave->send(QStringLiteral("launcherClosed"), {params});
    bool flushed = false;
    m_slave->whenFlushed([&flushed] { flushed = true; });
    QTRY_COMPARE(masterScope.calls.size(), 1);
    // The flush must also complete when a peer is there and an entry was left out.
    QTRY_VERIFY(flushed);
    const QVariantMap got = masterScope.calls.at(0).second.value(0).toMap();
    QCOMPARE(got.value(QStringLiteral("serverUrl")).toString(), QStringLiteral("http://h"));
    QVERIFY(!got.contains(QStringLiteral("gameConfStorage")));
}

QTEST_GUILESS_MAIN(TestBiDirLocalConnection)
#include "tst_bidirlocalconnection.moc"
