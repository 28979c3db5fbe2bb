#pragma once

#include "LocalFrames.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>

class QLocalServer;
class SchedulerTimer;
class QLocalSocket;

// A two-way channel between two local programs made of two one-way named
// connections: the master sends on base + "_TX" and receives on base + "_RX",
// the slave the other way round. A name is addressed as "app#" + the
// receiving program's id + ":" + the connection name; each is a local socket
// in the user's runtime directory, open to this user only. Calls that arrive
// run the method of that name on callbackScope (its own methods only, never
// those every QObject has). Errors of connecting and sending are swallowed;
// the reports below are the only signs.
class BiDirLocalConnection : public QObject
{
    Q_OBJECT

public:
    static inline const QString ROLE_MASTER = QStringLiteral("master");
    static inline const QString ROLE_SLAVE = QStringLiteral("slave");
    static inline const QString DefaultBaseName = QStringLiteral("BiDirConnection");
    static constexpr int MaxIncomingConnections = 8;
    static constexpr int FlushTimeoutMs = 2000;
    // How long a peer may stay connected without one whole call.
    static constexpr int DefaultSilentPeerTimeoutMs = 3000;

    BiDirLocalConnection(const QString &role, QObject *callbackScope, const QString &peerDomain = QString(),
                         const QString &baseName = DefaultBaseName, QObject *parent = nullptr);
    ~BiDirLocalConnection() override;

    // Whether this platform has the local channel at all.
    static bool isSupported();

    QString role() const { return m_role; }
    QString sendingName() const { return m_sendingName; }
    QString receivingName() const { return m_receivingName; }
    QString peerDomain() const { return m_peerDomain; }
    // This program's own id, which qualifies the receiving name.
    QString ownDomain() const { return m_ownDomain; }
    void setOwnDomain(const QString &domain) { m_ownDomain = domain; }
    QObject *callbackScope() const { return m_callbackScope; }
    void setCallbackScope(QObject *scope) { m_callbackScope = scope; }

    // The qualified names: "app#" + domain + ":" + name.
    static QString qualifiedName(const QString &domain, const QString &name);
    QString receivingAddress() const { return qualifiedName(m_ownDomain, m_receivingName); }
    QString sendingAddress() const { return qualifiedName(m_peerDomain, m_sendingName); }

    // Starts receiving. allowDomain names the program whose calls are
    // admitted; on this mechanism every program of the same user is, and
    // other users never. A stale socket left by a crash of ours is removed;
    // a name held by a live program is reported as an asynchronous error.
    void listen(const QString &allowDomain = QString());
    bool isListening() const;

    void send(const QString &methodName);
    void send(const QString &methodName, const QVariantList &arguments);
    // Runs done once everything sent so far has reached the peer's socket, or
    // could not (no peer, an error), or after FlushTimeoutMs.
    void whenFlushed(std::function<void()> done);

    void close();

    // A peer that has sent no whole call within this time is dropped, and a
    // new peer takes the place of the oldest silent one when all are taken:
    // connections that never speak cannot lock the lobby out.
    int silentPeerTimeoutMs() const { return m_silentPeerTimeoutMs; }
    void setSilentPeerTimeoutMs(int ms) { m_silentPeerTimeoutMs = ms; }
    int incomingCount() const { return int(m_incoming.size()); }

Q_SIGNALS:
    // The receiving side could not be set up (code as QLocalServer's error).
    void statusError(int code);
    void securityError(const QString &text);
    void asyncError(const QString &text);

private:
    void startServer(bool afterStaleRemoval);
    void probeHolder();
    void onNewConnection();
    void onIncomingData(QLocalSocket *socket);
    void dispatch(const LocalFrames::Frame &frame);
    void enqueue(const LocalFrames::Frame &frame);
    void ensureSender();
    void dropSender();
    void checkFlushed();

    QString m_role;
    QPointer<QObject> m_callbackScope;
    QString m_peerDomain;
    QString m_ownDomain;
    QString m_sendingName;
    QString m_receivingName;
    QString m_allowDomain;
    QString m_directory;

    QLocalServer *m_server = nullptr;
    void dropIncoming(QLocalSocket *socket);
    bool makeRoom();

    struct Incoming
    {
        LocalFrames::Reader reader;
        QPointer<SchedulerTimer> silence; // none once the peer has spoken
        quint64 order = 0;
    };
    QHash<QLocalSocket *, Incoming> m_incoming;
    quint64 m_accepted = 0;
    int m_silentPeerTimeoutMs = DefaultSilentPeerTimeoutMs;

    QLocalSocket *m_sender = nullptr;
    QByteArray m_outbox; // waits while the sending connection is being made
    QList<std::function<void()>> m_flushWaiters;
};
