#pragma once

#include "core/client/websocket/WebSocketCoreClient.h"
#include "platform/EventDispatcher.h"

#include <QJsonObject>
#include <QPointer>

struct HttpResponse;

// The launch negotiation: asks an HTTP URL for the launch (a JSON answer),
// or joins the core launch service over its channel and asks the URL it
// announces. Ends in "launch" (a LaunchEvent) or "error" (a WalkerEvent).
class LaunchWalker : public EventDispatcher
{
    Q_OBJECT

public:
    static inline const QString NoLaunchUrlError = QStringLiteral("There is no launchUrl specified");
    static constexpr int ChannelTimeoutMs = 10000;

    explicit LaunchWalker(const QString &url, QObject *parent = nullptr);
    ~LaunchWalker() override;

    QString url() const { return m_url; }
    WebSocketCoreClient *coreClient() const { return m_coreClient; }

    // Returns NoLaunchUrlError for an empty URL, "" once under way.
    QString start();
    void requestLaunch(const QString &url);

    // Only exact lower-case "http://" and "https://" count.
    static bool isHttpUrl(const QString &url);
    // endpoint + "?session=" + sessionId + "&sign=" + sign, the values
    // percent-encoded so that they cannot change the URL.
    static QString channelUrl(const QString &endpoint, const QString &sessionId, const QString &sign);

private:
    // The fuzz target hands answers to onLaunchResponse as a reply would.
    friend struct LaunchWalkerProbe;

    void onLaunchResponse(const HttpResponse &response);
    void openChannel(const QString &url);
    void onChannelLaunch(QObject *record);
    void fail(const QString &why);

    QString m_url;
    QPointer<WebSocketCoreClient> m_coreClient;
    bool m_announced = false;
    bool m_channelEnded = false;
};
