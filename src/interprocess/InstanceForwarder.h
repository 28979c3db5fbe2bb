#pragma once

#include "LocalFrames.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QLocalServer;
class QLocalSocket;
class SchedulerTimer;

// One running app per user: a later start hands its arguments to the
// running one over an owner-only local socket and ends; the running one
// hears them as its next invoke and acknowledges them ("ack"). Only an
// acknowledged start counts as forwarded. Nothing here blocks: start()
// settles which of the two this process is from the event loop.
class InstanceForwarder : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxArguments = 16;
    static constexpr int MaxIncomingConnections = 4;
    static constexpr int ForwardTimeoutMs = 3000;
    // How long a later start may stay connected without handing over its call.
    static constexpr int DefaultSilentPeerTimeoutMs = 3000;

    explicit InstanceForwarder(const QString &appId, QObject *parent = nullptr);
    ~InstanceForwarder() override;

    void start(const QStringList &arguments);
    QString socketName() const { return QStringLiteral("instance#") + m_appId; }

    int silentPeerTimeoutMs() const { return m_silentPeerTimeoutMs; }
    void setSilentPeerTimeoutMs(int ms) { m_silentPeerTimeoutMs = ms; }
    int incomingCount() const { return int(m_incoming.size()); }

Q_SIGNALS:
    // This process is the running one (also when no socket could be had).
    void primary();
    // The running one acknowledged the arguments; this process should end.
    void forwarded();
    // A running one is there but did not take the arguments: they are lost.
    void failed(const QString &why);
    // A later start's arguments.
    void invoked(const QStringList &arguments);

private:
    void becomePrimary(bool removeStale);
    void onNewConnection();
    void onIncomingData(QLocalSocket *socket);
    void dropIncoming(QLocalSocket *socket);
    bool makeRoom();
    void settleFailed(const QString &why);

    struct Incoming
    {
        LocalFrames::Reader reader;
        quint64 order = 0;
    };

    QString m_appId;
    QString m_path;
    QLocalServer *m_server = nullptr;
    QHash<QLocalSocket *, Incoming> m_incoming;
    quint64 m_accepted = 0;
    int m_silentPeerTimeoutMs = DefaultSilentPeerTimeoutMs;
    bool m_settled = false;
};
