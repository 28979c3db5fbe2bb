#pragma once

#include "sylvara/client/websocket/SylvaraCallTable.h"
#include "sylvara/client/websocket/SylvaraClient.h"

#include <QPointer>

class PageBridge;

// The game-server client whose connection the hosting page holds: messages
// travel through page functions as Base64 text, and the page reports the
// connection through the callbacks "onOpen", "onClose", "onMessage" and
// "onFail" (which belong to the bridge as a whole: the gateway built last
// owns them).
class SylvaraClientJSGateway : public SylvaraClient
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Built by the launcher")

public:
    // Throws GatewayError when the bridge is not available.
    explicit SylvaraClientJSGateway(const QString &endpoint, PageBridge *bridge = nullptr,
                                    QObject *parent = nullptr);
    ~SylvaraClientJSGateway() override;

    // The gateway kept for this endpoint, built on first use (on the current bridge).
    static SylvaraClientJSGateway *instance(const QString &endpoint);

    void open() override;
    void close() override;
    bool connected() const override { return m_connected; }
    // Sent whatever the state: the page decides what becomes of it.
    void invoke(sylvara::client::Method *method, const QVariant &payload, Success success, Fault fault) override;

    QString endpoint() const { return m_endpoint; }

private:
    void onOpen();
    void onClose();
    void onFail();
    void onMessage(const QString &base64);

    QString m_endpoint;
    QPointer<PageBridge> m_bridge;
    SylvaraCallTable m_calls;
    bool m_connected = false;
};
