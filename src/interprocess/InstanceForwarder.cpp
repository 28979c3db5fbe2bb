#include "InstanceForwarder.h"

#include "shell/ShellLogging.h"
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
        qCWarning(lcShell).noquote() << "no forwarding of later starts:" << dir.error;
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
    auto done = [this, probe] {
        if (std::exchange(m_settled, true))
            return;
        probe->disconnect(this);
        probe->disconnectFromServer();
        emit forwarded();
    };
    connect(probe, &QLocalSocket::connected, this, [this, probe, frame, done] {
        if (!LocalFrames::peerIsSameUser(*probe)) {
            probe->abort();
            qCWarning(lcShell) << "the instance socket belongs to another user; running on our own";
            m_settled = true;
            emit primary();
            return;
        }
        probe->write(frame);
        if (probe->bytesToWrite() == 0)
            done();
    });
    connect(probe, &QLocalSocket::bytesWritten, this, [probe, done] {
        if (probe->bytesToWrite() == 0)
            done();
    });
    connect(probe, &QLocalSocket::errorOccurred, this, [this, probe](QLocalSocket::LocalSocketError error) {
        if (m_settled)
            return;
        probe->deleteLater();
        const bool stale = error == QLocalSocket::ConnectionRefusedError || error == QLocalSocket::ServerNotFoundError;
        becomePrimary(stale);
    });
    // A running one that never reads must not keep this start alive.
    utils::scheduleTask([done] { done(); }, ForwardTimeoutMs, probe);
    probe->connectToServer(m_path);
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
    m_server->setMaxPendingConnections(4);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceForwarder::onNewConnection);
    if (!QFileInfo(m_path).exists() && !m_server->listen(m_path))
        qCWarning(lcShell) << "later starts cannot reach this one:" << m_server->errorString();
    emit primary();
}

void InstanceForwarder::onNewConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        if (!LocalFrames::peerIsSameUser(*socket) || m_incoming.size() >= 4) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_incoming.insert(socket, {});
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_incoming.remove(socket);
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            auto it = m_incoming.find(socket);
            if (it == m_incoming.end())
                return;
            it->append(socket->readAll());
            const std::optional<LocalFrames::Frame> frame = it->next();
            if (it->failed()) {
                m_incoming.remove(socket);
                socket->abort();
                socket->deleteLater();
                return;
            }
            if (!frame || frame->method != QLatin1String("invoke"))
                return;
            QStringList arguments;
            for (const QVariant &value : frame->arguments.mid(0, MaxArguments))
                arguments << value.toString();
            emit invoked(arguments);
        });
    }
}
