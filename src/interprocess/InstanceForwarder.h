#pragma once

#include "LocalFrames.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One running app per user: a later start hands its arguments to the
// running one over an owner-only local socket and ends; the running one
// hears them as its next invoke. Nothing here blocks: start() settles
// which of the two this process is from the event loop.
class InstanceForwarder : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxArguments = 16;
    static constexpr int ForwardTimeoutMs = 3000;

    explicit InstanceForwarder(const QString &appId, QObject *parent = nullptr);
    ~InstanceForwarder() override;

    void start(const QStringList &arguments);
    QString socketName() const { return QStringLiteral("instance#") + m_appId; }

Q_SIGNALS:
    // This process is the running one (also when no socket could be had).
    void primary();
    // The arguments went to the running one; this process should end.
    void forwarded();
    // A later start's arguments.
    void invoked(const QStringList &arguments);

private:
    void becomePrimary(bool removeStale);
    void onNewConnection();

    QString m_appId;
    QString m_path;
    QLocalServer *m_server = nullptr;
    QHash<QLocalSocket *, LocalFrames::Reader> m_incoming;
    bool m_settled = false;
};
