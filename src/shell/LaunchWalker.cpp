/*
 * Negotiates in rounds: an HTTP answer either names a game server, which ends the negotiation with
 * a LaunchEvent, or names a casino, which opens a WebSocket channel. What the channel announces is
 * a URL that goes back into requestLaunch, so control can pass between the two more than once.
 * m_coreClient, m_announced and m_channelEnded describe the newest channel. An empty URL is
 * returned as an error by start(), while later failures go through fail() as an error event,
 * possibly before start() returns, so listeners must be attached first.
 */
#include "LaunchWalker.h"

#include "ShellLogging.h"

#include "core/client/api/CoreClientInfo.h"
#include "core/client/websocket/CoreEvent.h"
#include "transport/TransportError.h"
#include "core/client/websocket/WebSocketCoreClient.h"
#include "events/LaunchEvent.h"
#include "events/WalkerEvent.h"
#include "http/LobbyService.h"
#include "platform/LoggableUrl.h"
#include "utils/Platform.h"
#include "utils/UrlValue.h"

#include <QJsonDocument>

#include <utility>

namespace {
// Reads a scalar as text; a missing key, null, list or object gives "".
QString answerText(const QJsonObject &answer, const QString &key)
{
    const QJsonValue v = answer.value(key);
    if (v.isString())
        return v.toString();
    // 17 significant digits carry a double without loss. A numeric id such as 123456789012 stays
    // whole, where the default of 6 digits would give "1.23457e+11".
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}
} // namespace

LaunchWalker::LaunchWalker(const QString &url, QObject *parent)
    : EventDispatcher(parent)
    , m_url(url)
{
}

LaunchWalker::~LaunchWalker()
{
    // Child objects are deleted after this body, so a client owned by the walker still exists here
    // and can be closed in order.
    if (m_coreClient)
        m_coreClient->close();
}

bool LaunchWalker::isHttpUrl(const QString &url)
{
    return url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://"));
}

QString LaunchWalker::channelUrl(const QString &endpoint, const QString &sessionId, const QString &sign)
{
    return endpoint + QStringLiteral("?session=") + UrlValue::encode(sessionId) + QStringLiteral("&sign=")
           + UrlValue::encode(sign);
}

QString LaunchWalker::start()
{
    if (m_url.isEmpty())
        return NoLaunchUrlError;
    // Whatever lacks an exact HTTP prefix is taken for a channel address; an unusable one then
    // fails in openChannel.
    if (isHttpUrl(m_url))
        requestLaunch(m_url);
    else
        openChannel(m_url);
    return QString();
}

void LaunchWalker::requestLaunch(const QString &url)
{
    qCInfo(lcShell).noquote() << "negotiating the launch with" << loggableUrl(QUrl(url));
    // The walker may be deleted while the request is under way; its answer is dropped then.
    QPointer<LaunchWalker> self(this);
    LobbyService::casinoService3().exec(
        url,
        [self](const HttpResponse &response) {
            if (self)
                self->onLaunchResponse(response);
        },
        HttpClient::METHOD_GET, {}, HttpHeaders{{QStringLiteral("accept"), QStringLiteral("application/json")}});
}

void LaunchWalker::onLaunchResponse(const HttpResponse &response)
{
    if (response.statusCode != HttpClient::HTTP_OK) {
        fail(QStringLiteral("the launch request was answered with status %1").arg(response.statusCode));
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(response.data.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        fail(QStringLiteral("the launch answer is not a JSON object"));
        return;
    }
    const QJsonObject answer = doc.object();
    const QString type = answerText(answer, QStringLiteral("type"));
    const QString endpoint = answerText(answer, QStringLiteral("endpoint"));
    const QString sessionId = answerText(answer, QStringLiteral("sessionId"));
    const QString sign = answerText(answer, QStringLiteral("sign"));
    if (type == QLatin1String("SYLVARA")) {
        // The endpoint is passed on as received; LaunchRouter::onWalkerLaunch checks its form
        // before using it.
        LaunchEvent event(endpoint, sessionId, sign, answerText(answer, QStringLiteral("game")),
                          answerText(answer, QStringLiteral("mainSwfUrl")));
        dispatchEvent(event);
    } else if (type == QLatin1String("CASINO")) {
        openChannel(channelUrl(endpoint, sessionId, sign));
    } else {
        // Waiting on would leave the player before an empty screen.
        fail(QStringLiteral("the launch answer names an unknown provider type"));
    }
}

void LaunchWalker::openChannel(const QString &url)
{
    qCInfo(lcShell).noquote() << "joining the launch channel at" << loggableUrl(QUrl(url));
    WebSocketCoreClient *client = nullptr;
    try {
        client = new WebSocketCoreClient(url, ChannelTimeoutMs, this);
    } catch (const TransportError &error) {
        // Reached before m_coreClient and the flags are touched, so an earlier channel's state
        // stays as it was.
        fail(error.message());
        return;
    }
    if (m_coreClient) // a later channel takes over; the earlier one is left to itself
        m_coreClient->setParent(this);
    m_coreClient = client;
    // The flags belong to the new channel. A leftover m_announced from the one before would keep
    // an early close of this one from being reported.
    m_announced = false;
    m_channelEnded = false;

    QPointer<WebSocketCoreClient> guard(client);
    client->addEventListener(CoreEvent::CHANNEL_OPEN, [guard](Event &) {
        if (!guard)
            return;
        core::client::api::ClientInfo info;
        info.setData(Platform::info());
        try {
            guard->postClientInfo(&info);
        } catch (const TransportError &error) {
            // Missing client information is only logged and the channel stays open, so a launch
            // can still be announced.
            qCWarning(lcShell) << "launch channel: client information not sent:" << error.message();
        }
    }, 0, this);
    client->addEventListener(CoreEvent::LAUNCH, [this](Event &event) {
        auto &core = static_cast<CoreEvent &>(event);
        // A message that carries no QObject comes out as null here, which onChannelLaunch ignores.
        onChannelLaunch(core.message().value<QObject *>());
    }, 0, this);
    client->addEventListener(CoreEvent::FAIL, [this, guard](Event &) {
        // Set before close(), because closing may emit closed(), whose handler would otherwise
        // report the same end a second time.
        m_channelEnded = true;
        if (guard)
            guard->close();
        fail(QStringLiteral("the launch channel failed"));
    }, 0, this);
    // A channel that ends cleanly before it announced anything ends the wait too.
    connect(client, &WebSocketCoreClient::closed, this, [this, guard] {
        // The order of the tests matters: exchange() comes last, so the flag is set only by a
        // close that counts. The close of a channel that has been replaced, or of one that has
        // announced a launch, changes nothing.
        if (guard && guard == m_coreClient && !m_announced && !std::exchange(m_channelEnded, true))
            fail(QStringLiteral("the launch channel closed before it announced a launch"));
    });
    // Opened last, when the listeners and the closed() connection are in place, so that no early
    // event is missed.
    client->open();
}

void LaunchWalker::onChannelLaunch(QObject *record)
{
    if (!record)
        return;
    // Noted before the request goes out: from here on a closing channel is a normal end, and the
    // outcome depends on the HTTP answer.
    m_announced = true;
    requestLaunch(record->property("content").toString());
}

void LaunchWalker::fail(const QString &why)
{
    qCWarning(lcShell).noquote() << "launch negotiation failed:" << why;
    // The event lives on the stack, so a listener that needs the text later must copy it.
    WalkerEvent event(WalkerEvent::ERROR, false, false, why);
    dispatchEvent(event);
}
