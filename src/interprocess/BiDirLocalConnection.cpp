#include "BiDirLocalConnection.h"

#include "InterprocessLogging.h"
#include "platform/Scheduler.h"
#include "utils/Helpers.h"

#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaMethod>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

BiDirLocalConnection::BiDirLocalConnection(const QString &role, QObject *callbackScope, const QString &peerDomain,
                                           const QString &baseName, QObject *parent)
    : QObject(parent)
    , m_role(role)
    , m_callbackScope(callbackScope)
    , m_peerDomain(peerDomain)
{
    const QString base = baseName.isEmpty() ? DefaultBaseName : baseName;
    const bool master = role == ROLE_MASTER;
    m_sendingName = base + (master ? QStringLiteral("_TX") : QStringLiteral("_RX"));
    m_receivingName = base + (master ? QStringLiteral("_RX") : QStringLiteral("_TX"));
}

BiDirLocalConnection::~BiDirLocalConnection()
{
    close();
}

bool BiDirLocalConnection::isSupported()
{
    return true;
}

QString BiDirLocalConnection::qualifiedName(const QString &domain, const QString &name)
{
    return QStringLiteral("app#") + domain + QLatin1Char(':') + name;
}

bool BiDirLocalConnection::isListening() const
{
    return m_server && m_server->isListening();
}

void BiDirLocalConnection::listen(const QString &allowDomain)
{
    m_allowDomain = allowDomain.isEmpty() ? m_peerDomain : allowDomain;
    if (isListening())
        return;
    const Checked<QString> dir = LocalFrames::socketDirectory();
    if (!dir.ok()) {
        Q_EMIT securityError(dir.error);
        return;
    }
    m_directory = dir.value;
    startServer(false);
}

void BiDirLocalConnection::startServer(bool afterStaleRemoval)
{
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(MaxIncomingConnections);
    connect(m_server, &QLocalServer::newConnection, this, &BiDirLocalConnection::onNewConnection);
    const QString path = LocalFrames::socketPath(m_directory, receivingAddress());
    // Qt binds owner-only sockets aside and renames them into place, which
    // would silently replace a live holder's socket: look first.
    if (!afterStaleRemoval && QFileInfo(path).exists()) {
        probeHolder();
        return;
    }
    if (m_server->listen(path))
        return;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError && !afterStaleRemoval) {
        probeHolder();
        return;
    }
    qCWarning(lcInterprocess) << "local channel: cannot listen on" << receivingAddress() << m_server->errorString();
    Q_EMIT statusError(int(m_server->serverError()));
}

// Someone's socket file is in the way: a live program keeps it (an error the
// player sees), a crashed one of ours left it behind (removed, then listen).
void BiDirLocalConnection::probeHolder()
{
    const QString path = LocalFrames::socketPath(m_directory, receivingAddress());
    auto *probe = new QLocalSocket(this);
    connect(probe, &QLocalSocket::connected, this, [this, probe] {
        probe->abort();
        probe->deleteLater();
        Q_EMIT asyncError(receivingAddress() + QStringLiteral(" is held by another running program"));
    });
    connect(probe, &QLocalSocket::errorOccurred, this, [this, probe, path](QLocalSocket::LocalSocketError error) {
        probe->deleteLater();
        const bool stale = error == QLocalSocket::ConnectionRefusedError || error == QLocalSocket::ServerNotFoundError;
#if defined(Q_OS_UNIX)
        const bool ours = QFileInfo(path).ownerId() == uint(::getuid());
#else
        const bool ours = true;
#endif
        if (!stale || !ours) {
            Q_EMIT asyncError(receivingAddress() + QStringLiteral(" cannot be taken over"));
            return;
        }
        qCInfo(lcInterprocess) << "local channel: removing a stale socket" << receivingAddress();
        QLocalServer::removeServer(path);
        startServer(true);
    });
    probe->connectToServer(path);
}

void BiDirLocalConnection::onNewConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        if (!LocalFrames::peerIsSameUser(*socket) || !makeRoom()) {
            qCWarning(lcInterprocess) << "local channel: refused a peer on" << receivingAddress();
            socket->abort();
            socket->deleteLater();
            continue;
        }
        Incoming incoming;
        incoming.order = ++m_accepted;
        incoming.silence = Scheduler::current().createTimer(socket);
        incoming.silence->setSingleShot(true);
        incoming.silence->setInterval(m_silentPeerTimeoutMs);
        connect(incoming.silence, &SchedulerTimer::timeout, this, [this, socket] {
            qCWarning(lcInterprocess) << "local channel: dropping a peer that never spoke on" << receivingAddress();
            dropIncoming(socket);
        });
        incoming.silence->start();
        m_incoming.insert(socket, incoming);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onIncomingData(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_incoming.remove(socket);
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            onIncomingData(socket);
    }
}

// True when a place is free, if need be by dropping the oldest silent peer.
bool BiDirLocalConnection::makeRoom()
{
    if (m_incoming.size() < MaxIncomingConnections)
        return true;
    QLocalSocket *oldest = LocalFrames::oldestEntry(m_incoming, [](const Incoming &peer) { return bool(peer.silence); });
    if (!oldest)
        return false;
    qCWarning(lcInterprocess) << "local channel: a silent peer gives its place to a new one on" << receivingAddress();
    dropIncoming(oldest);
    return true;
}

void BiDirLocalConnection::dropIncoming(QLocalSocket *socket)
{
    if (!m_incoming.remove(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void BiDirLocalConnection::onIncomingData(QLocalSocket *socket)
{
    auto it = m_incoming.find(socket);
    if (it == m_incoming.end())
        return;
    it->reader.append(socket->readAll());
    QPointer<BiDirLocalConnection> self(this);
    QPointer<QLocalSocket> guard(socket);
    while (self && guard) {
        auto reader = m_incoming.find(socket);
        if (reader == m_incoming.end())
            return;
        const std::optional<LocalFrames::Frame> frame = reader->reader.next();
        if (reader->reader.failed()) {
            qCWarning(lcInterprocess) << "local channel: dropping a peer:" << reader->reader.error();
            dropIncoming(socket);
            return;
        }
        if (!frame)
            return;
        // A peer that made one whole call is the lobby: no time limit from now on.
        if (reader->silence)
            delete reader->silence.data();
        dispatch(*frame);
    }
}

void BiDirLocalConnection::dispatch(const LocalFrames::Frame &frame)
{
    QObject *scope = m_callbackScope;
    if (!scope)
        return;
    const QMetaObject *meta = scope->metaObject();
    // Only the scope's own methods: a peer must never reach deleteLater().
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.name() != frame.method.toUtf8() || method.access() != QMetaMethod::Public
            || method.methodType() == QMetaMethod::Signal)
            continue;
        if (method.parameterCount() == 0) {
            method.invoke(scope, Qt::DirectConnection);
            return;
        }
        if (method.parameterCount() == 1 && method.parameterType(0) == QMetaType::QVariantList) {
            method.invoke(scope, Qt::DirectConnection, Q_ARG(QVariantList, frame.arguments));
            return;
        }
    }
    qCInfo(lcInterprocess) << "local channel: no handler for" << frame.method;
}

void BiDirLocalConnection::send(const QString &methodName)
{
    enqueue({methodName, {}, false});
}

void BiDirLocalConnection::send(const QString &methodName, const QVariantList &arguments)
{
    enqueue({methodName, arguments, true});
}

void BiDirLocalConnection::enqueue(const LocalFrames::Frame &frame)
{
    const QByteArray bytes = LocalFrames::encode(frame);
    if (bytes.isEmpty()) {
        qCWarning(lcInterprocess) << "local channel: message" << frame.method << "is too large to send";
        return;
    }
    if (m_outbox.size() + bytes.size() > qsizetype(LocalFrames::MaxFrameBytes) * 4) {
        qCWarning(lcInterprocess) << "local channel: nobody takes our messages; dropping" << frame.method;
        return;
    }
    ensureSender();
    if (!m_sender)
        return; // no peer listens: the message is lost, as the caller expects
    if (m_sender->state() == QLocalSocket::ConnectedState)
        m_sender->write(bytes);
    else
        m_outbox.append(bytes);
}

void BiDirLocalConnection::ensureSender()
{
    if (m_sender)
        return;
    if (m_directory.isEmpty()) {
        const Checked<QString> dir = LocalFrames::socketDirectory();
        if (!dir.ok()) {
            Q_EMIT securityError(dir.error);
            return;
        }
        m_directory = dir.value;
    }
    m_sender = new QLocalSocket(this);
    QLocalSocket *sender = m_sender;
    connect(sender, &QLocalSocket::connected, this, [this, sender] {
        if (!LocalFrames::peerIsSameUser(*sender)) {
            qCWarning(lcInterprocess) << "local channel: the peer on" << sendingAddress() << "is another user's";
            dropSender();
            return;
        }
        sender->write(m_outbox);
        m_outbox.clear();
        checkFlushed();
    });
    connect(sender, &QLocalSocket::bytesWritten, this, &BiDirLocalConnection::checkFlushed);
    connect(sender, &QLocalSocket::errorOccurred, this, [this](QLocalSocket::LocalSocketError) { dropSender(); });
    connect(sender, &QLocalSocket::disconnected, this, &BiDirLocalConnection::dropSender);
    sender->connectToServer(LocalFrames::socketPath(m_directory, sendingAddress()));
}

// What was waiting is lost, as a message nobody receives is.
void BiDirLocalConnection::dropSender()
{
    if (!m_sender)
        return;
    QLocalSocket *sender = m_sender;
    m_sender = nullptr;
    m_outbox.clear();
    sender->disconnect(this);
    sender->abort();
    sender->deleteLater();
    checkFlushed();
}

void BiDirLocalConnection::whenFlushed(std::function<void()> done)
{
    m_flushWaiters.append(std::move(done));
    // The time-out runs the waiters too: the exit never hangs on the peer.
    QPointer<BiDirLocalConnection> self(this);
    utils::scheduleTask([self] {
        if (!self)
            return;
        const auto waiters = std::exchange(self->m_flushWaiters, {});
        for (const auto &waiter : waiters)
            waiter();
    }, FlushTimeoutMs, this);
    checkFlushed();
}

void BiDirLocalConnection::checkFlushed()
{
    const bool pending = m_sender && (!m_outbox.isEmpty() || m_sender->bytesToWrite() > 0);
    if (pending || m_flushWaiters.isEmpty())
        return;
    const auto waiters = std::exchange(m_flushWaiters, {});
    for (const auto &waiter : waiters)
        waiter();
}

void BiDirLocalConnection::close()
{
    if (m_sender) {
        m_sender->flush();
        dropSender();
    }
    for (auto it = m_incoming.begin(); it != m_incoming.end(); ++it) {
        it.key()->disconnect(this);
        it.key()->abort();
        it.key()->deleteLater();
    }
    m_incoming.clear();
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
}
