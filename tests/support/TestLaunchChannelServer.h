#pragma once

#include "LoopbackAmfServer.h"

#include <QList>
#include <QUrl>

// The core launch service for tests, on 127.0.0.1 (ephemeral port): an
// "amf3" WebSocket that takes bare records from the client and pushes
// bare records (a launch, a payment, a balance, a fault) back.
class TestLaunchChannelServer : public LoopbackAmfServer
{
    Q_OBJECT

public:
    explicit TestLaunchChannelServer(QObject *parent = nullptr);

    QUrl url(const QString &pathAndQuery = QStringLiteral("/core?session=s&sign=x")) const
    {
        return urlOf(pathAndQuery);
    }

    void push(QObject *record);
    void pushLaunch(const QString &content, const QString &type = QString());

    // What the client sent, decoded (owned by the server).
    QList<QObject *> received() const { return m_received; }

Q_SIGNALS:
    void recordReceived(QObject *record);

protected:
    void onMessage(const QByteArray &bytes) override;

private:
    QList<QObject *> m_received;
};
