/*
 * Carries game-server calls over a bridge to the hosting page and turns the page's callbacks into
 * client events. Outgoing calls are entered in a call table, encoded as text and handed to the
 * page; incoming text is decoded and matched by the same table, which tells replies from pushes. A
 * second, static table keeps one gateway per endpoint until its connection closes. Listeners run
 * in the middle of several methods and may delete the gateway, so those methods check that it
 * still exists before they touch members again.
 */
#include "SylvaraClientJSGateway.h"

#include "GatewayError.h"
#include "transport/TransportLogging.h"
#include "platform/PageBridge.h"
#include "transport/ClientRegistration.h"
#include "sylvara/client/websocket/SylvaraEvent.h"

#include <QHash>
#include <QUrl>

namespace {

QHash<QString, QPointer<SylvaraClientJSGateway>> &instances()
{
    // The table holds guarded pointers and owns nothing: a gateway deleted elsewhere reads as null
    // here instead of dangling.
    static QHash<QString, QPointer<SylvaraClientJSGateway>> table;
    return table;
}

} // namespace

SylvaraClientJSGateway::SylvaraClientJSGateway(const QString &endpoint, PageBridge *bridge, QObject *parent)
    : SylvaraClient(parent), m_endpoint(endpoint), m_bridge(bridge ? bridge : &PageBridge::current())
{
    // This check comes before any callback is added, so a failed construction leaves the bridge's
    // existing callbacks alone.
    if (!m_bridge->available())
        throw GatewayError(QStringLiteral("No page-script bridge is available for the game-server gateway"));
    registerGameServerAliases();

    // The page may call back after this gateway is gone: the guard drops such calls.
    QPointer<SylvaraClientJSGateway> self(this);
    m_bridge->addCallback(QStringLiteral("onOpen"), [self](const QVariantList &) {
        if (self)
            self->onOpen();
        return QVariant();
    });
    m_bridge->addCallback(QStringLiteral("onClose"), [self](const QVariantList &) {
        if (self)
            self->onClose();
        return QVariant();
    });
    m_bridge->addCallback(QStringLiteral("onFail"), [self](const QVariantList &) {
        if (self)
            self->onFail();
        return QVariant();
    });
    m_bridge->addCallback(QStringLiteral("onMessage"), [self](const QVariantList &arguments) {
        // value(0) gives an empty variant when the page passes no argument, where direct indexing
        // would go out of range.
        if (self)
            self->onMessage(arguments.value(0).toString());
        return QVariant();
    });
}

SylvaraClientJSGateway::~SylvaraClientJSGateway() = default;

SylvaraClientJSGateway *SylvaraClientJSGateway::instance(const QString &endpoint)
{
    // The index operator inserts a null entry for an unknown endpoint, so a first request and a
    // gateway that has since been deleted take the same path below.
    QPointer<SylvaraClientJSGateway> &slot = instances()[endpoint];
    if (!slot)
        slot = new SylvaraClientJSGateway(endpoint);
    return slot;
}

void SylvaraClientJSGateway::open()
{
    if (m_bridge)
        m_bridge->call(QStringLiteral("sylvaraJSGatewayCreate"), {m_endpoint});
}

void SylvaraClientJSGateway::close()
{
    if (m_bridge)
        m_bridge->call(QStringLiteral("sylvaraJSGatewayClose"), {});
}

void SylvaraClientJSGateway::invoke(sylvara::client::Method *method, const QVariant &payload, Success success, Fault fault)
{
    // The call is entered in the table before anything is sent, so its handlers are already in
    // place if the page answers during the send. As an example of the encoding below, the bytes FB
    // FF become "+/8=" in Base64 and travel as "%2B%2F8%3D".
    const QByteArray bytes = m_calls.add(method, payload, std::move(success), std::move(fault));
    // Base64 in one line, then URI-component encoding: "+", "/" and "=" travel escaped.
    const QByteArray text = QUrl::toPercentEncoding(QString::fromLatin1(bytes.toBase64()));
    if (m_bridge)
        m_bridge->call(QStringLiteral("sylvaraJSGatewaySend"), {QString::fromLatin1(text)});
}

void SylvaraClientJSGateway::onOpen()
{
    // The flag is set before the signal and the event, so a listener to either one already sees
    // connected() as true.
    m_connected = true;
    Q_EMIT connectedChanged();
    raise(SylvaraEvent::OPEN, QStringLiteral("Socket opened"));
}

void SylvaraClientJSGateway::onClose()
{
    // A CLOSE listener may delete this gateway; without the guard the lines after the event would
    // write to freed memory.
    QPointer<SylvaraClientJSGateway> alive(this);
    // Listener failures are contained by the dispatcher; the clean-up below always runs.
    raise(SylvaraEvent::CLOSE, QStringLiteral("Socket closed"));
    if (!alive)
        return;
    m_connected = false;
    Q_EMIT connectedChanged();
    // Leaving the table makes the next instance() call for this endpoint build a new gateway.
    // Entries whose gateway is already gone are swept out in the same pass; erase() returns the
    // next position, so the loop steps forward only when it keeps an entry.
    auto &table = instances();
    for (auto it = table.begin(); it != table.end();) {
        if (it.value() == this || it.value().isNull())
            it = table.erase(it);
        else
            ++it;
    }
    // Pending calls fail last, when the state is already disconnected and the table no longer
    // offers this gateway.
    m_calls.failAll(QStringLiteral("The connection closed before the reply arrived"));
}

void SylvaraClientJSGateway::onFail()
{
    raise(SylvaraEvent::FAIL, QStringLiteral("Socket error"));
}

void SylvaraClientJSGateway::onMessage(const QString &base64)
{
    // Strict decoding refuses the whole text on a stray character, where the default would skip it
    // and pass altered bytes on to the call table.
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    SylvaraCallTable::Received received;
    if (decoded)
        received = m_calls.receive(*decoded);
    else
        received.kind = SylvaraCallTable::Received::Undecodable;

    switch (received.kind) {
    case SylvaraCallTable::Received::Undecodable: {
        // The call it answered cannot be known: the connection is given up.
        qCWarning(lcRemoting) << "undecodable message from the page:"
                              << (decoded ? received.error : QStringLiteral("not Base64"));
        // The FAIL event goes out before close(), and its listeners may delete the gateway.
        // Pending calls are not failed here; that happens in onClose(), once the page reports the
        // close.
        QPointer<SylvaraClientJSGateway> alive(this);
        raise(SylvaraEvent::FAIL, QStringLiteral("Socket error"));
        if (alive)
            close();
        return;
    }
    case SylvaraCallTable::Received::Push:
        dispatchPush(received.payload, received.message);
        return;
    case SylvaraCallTable::Received::Reply:
    case SylvaraCallTable::Received::Ignored:
        return;
    }
}

