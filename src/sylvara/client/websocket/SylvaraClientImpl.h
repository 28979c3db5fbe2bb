#pragma once

#include "SylvaraCallTable.h"
#include "SylvaraClient.h"

#include <QUrl>

class WebSocketConnection;

// The game-server client over its own WebSocket: one AMF3 value per binary
// message, the "amf3" subprotocol, origin "*".
class SylvaraClientImpl : public SylvaraClient
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Built by the launcher")

public:
    // endpoint: the full URL with its query (session and signature).
    // Throws TransportError when it is not a ws: or wss: URL.
    explicit SylvaraClientImpl(const QString &endpoint, int timeoutMs = 10000, QObject *parent = nullptr);
    ~SylvaraClientImpl() override;

    void open() override;
    // Connected: a close frame, then CLOSE at once. Connecting: the attempt
    // is abandoned without an event, so a late answer opens nothing.
    void close() override;
    bool connected() const override;
    void invoke(sylvara::client::Method *method, const QVariant &payload, Success success, Fault fault) override;

    int pendingCallCount() const { return m_calls.size(); }

private:
    void onMessage(const QByteArray &bytes);
    // The end of the connection: pending calls get their fault, then CLOSE.
    void finish();

    WebSocketConnection *m_connection = nullptr;
    SylvaraCallTable m_calls;
};
