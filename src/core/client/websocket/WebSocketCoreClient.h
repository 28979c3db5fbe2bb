#pragma once

#include "CoreClient.h"

class WebSocketConnection;

// The launch channel over a WebSocket, with the same connection rules as
// the game-server client: "amf3", origin "*", one time-out, frame limits.
class WebSocketCoreClient : public CoreClient
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Built by the launch negotiation")

public:
    // Throws TransportError when url is not a ws: or wss: URL.
    explicit WebSocketCoreClient(const QString &url, int timeoutMs = 10000, QObject *parent = nullptr);

    // Sending throws TransportError unless the channel is open.
    void balance(const QList<core::client::api::BalanceType *> &types) override;
    void postClientInfo(QObject *info) override;
    void open() override;
    // Whatever the state, and without an event: an attempt under way is abandoned.
    void close() override;
    bool isOpen() const;

Q_SIGNALS:
    // The channel's socket closed cleanly (a failure goes out as the FAIL event).
    void closed();

private:
    void send(QObject *record);
    void onMessage(const QByteArray &bytes);

    WebSocketConnection *m_connection = nullptr;
};
