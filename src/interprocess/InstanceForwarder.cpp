#include "InstanceForwarder.h"

#include "InterprocessLogging.h"
#include "platform/Scheduler.h"
#include "utils/Helpers.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

InstanceForwarder::InstanceForwarder(const QString &appId, QObject *parent)
    : QObject(parent)
    , m_appId(appId)
{
}

InstanceForwarder::~InstanceForwarder()
{
    if (m_server)
        m_server->close();
}

void InstanceForwarder::start(const QStringList &arguments)
{
    const Checked<QString> dir = LocalFrames::socketDirectory();
    if (!dir.ok()) {
        qCWarning(lcInterprocess).noquote() << "no forwarding of later starts:" << dir.error;
        QMetaObject::invokeMethod(this, &InstanceForwarder::primary, Qt::QueuedConnection);
        return;
    }
    m_path = LocalFrames::socketPath(dir.value, socketName());
    if (!QFileInfo(m_path).exists()) {
        QMetaObject::invokeMethod(this, [this] { becomePrimary(false); }, Qt::QueuedConnection);
        return;
    }

    auto *probe = new QLocalSocket(this);
    const QByteArray frame = LocalFrames::encode(
        {QStringLiteral("invoke"), QVariantList(arguments.cbegin(), arguments.cbegin() + qMin<qsizetype>(arguments.size(), MaxArguments)), true});
    auto reader = std::make_shared<LocalFrames::Reader>();
    auto connected = std::make_shared<bool>(false);
    connect(probe, &QLocalSocket::connected, this, [this, probe, frame, connected] {
        if (!LocalFrames::peerIsSameUser(*probe)) {
            probe->abort();
            qCWarning(lcInterprocess) << "the instance socket belongs to another user; running on our own";
            m_settled = true;
            Q_EMIT primary();
            return;
        }
        *connected = true;
        probe->write(frame);
    });
    connect(probe, &QLocalSocket::readyRead, this, [this, probe, reader] {
        reader->append(probe->readAll());
        const std::optional<LocalFrames::Frame> answer = reader->next();
        if (m_settled || !answer || answer->method != QLatin1String("ack"))
            return;
        m_settled = true;
        probe->disconnect(this);
        probe->disconnectFromServer();
        Q_EMIT forwarded();
    });
    connect(probe, &QLocalSocket::errorOccurred, this, [this, probe, connected](QLocalSocket::LocalSocketError error) {
        if (m_settled)
            return;
        if (*connected) {
            settleFailed(QStringLiteral("the running app hung up before it took the link"));
            return;
        }
        probe->deleteLater();
        const bool stale = error == QLocalSocket::ConnectionRefusedError || error == QLocalSocket::ServerNotFoundError;
        becomePrimary(stale);
    });
    // A running one that never answers must not keep this start alive.
    utils::scheduleTask([this] { settleFailed(QStringLiteral("the running app did not take the link in time")); },
                        ForwardTimeoutMs, probe);
    probe->connectToServer(m_path);
}

void InstanceForwarder::settleFailed(const QString &why)
{
    if (std::exchange(m_settled, true))
        return;
    qCWarning(lcInterprocess).noquote() << "the link was not handed over:" << why;
    Q_EMIT failed(why);
}

void InstanceForwarder::becomePrimary(bool removeStale)
{
    if (std::exchange(m_settled, true))
        return;
#if defined(Q_OS_UNIX)
    if (removeStale && QFileInfo(m_path).ownerId() == uint(::getuid()))
        QLocalServer::removeServer(m_path);
#else
    Q_UNUSED(removeStale);
#endif
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(MaxIncomingConnections);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceForwarder::onNewConnection);
    if (!QFileInfo(m_path).exists() && !m_server->listen(m_path))
        qCWarning(lcInterprocess) << "later starts cannot reach this one:" << m_server->errorString();
    Q_EMIT primary();
}

void InstanceForwarder::onNewConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        if (!LocalFrames::peerIsSameUser(*socket) || !makeRoom()) {
            qCWarning(lcInterprocess) << "a later start was refused on the instance socket";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_incoming.insert(socket, {{}, ++m_accepted});
        // Every later start hands over one call at once; holding a place longer is refused.
        SchedulerTimer *silence = Scheduler::current().createTimer(socket);
        silence->setSingleShot(true);
        silence->setInterval(m_silentPeerTimeoutMs);
        connect(silence, &SchedulerTimer::timeout, this, [this, socket] {
            qCWarning(lcInterprocess) << "dropping a later start that never handed over its link";
            dropIncoming(socket);
        });
        silence->start();
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_incoming.remove(socket);
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onIncomingData(socket); });
        if (socket->bytesAvailable() > 0)
            onIncomingData(socket);
    }
}

// True when a place is free, if need be by dropping the oldest waiting start.
bool InstanceForwarder::makeRoom()
{
    if (m_incoming.size() < MaxIncomingConnections)
        return true;
    dropIncoming(LocalFrames::oldestEntry(m_incoming, [](const Incoming &) { return true; }));
    return true;
}

void InstanceForwarder::dropIncoming(QLocalSocket *socket)
{
    if (!socket || !m_incoming.remove(socket))
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void InstanceForwarder::onIncomingData(QLocalSocket *socket)
{
    auto it = m_incoming.find(socket);
    if (it == m_incoming.end())
        return;
    it->reader.append(socket->readAll());
    const std::optional<LocalFrames::Frame> frame = it->reader.next();
    if (it->reader.failed() || (frame && frame->method != QLatin1String("invoke"))) {
        dropIncoming(socket);
        return;
    }
    if (!frame)
        return;
    QStringList arguments;
    for (const QVariant &value : frame->arguments.mid(0, MaxArguments))
        arguments << value.toString();
    // One call per start: acknowledged, then the connection is done.
    m_incoming.remove(socket);
    socket->disconnect(this);
    socket->write(LocalFrames::encode({QStringLiteral("ack"), {}, false}));
    socket->disconnectFromServer();
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (socket->state() == QLocalSocket::UnconnectedState)
        socket->deleteLater();
    Q_EMIT invoked(arguments);
}
