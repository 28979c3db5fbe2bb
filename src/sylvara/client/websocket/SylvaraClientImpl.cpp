/*
 * Joins one WebSocketConnection to the call table and turns what the connection signals into
 * SylvaraEvents. A call is entered in the table, sent as bytes, and answered when onMessage()
 * hands the reply back to the table; a push is dispatched as an event instead. Whichever side ends
 * an open connection, finish() runs once for it, so no call is left waiting for a reply that
 * cannot come.
 */
#include "SylvaraClientImpl.h"

#include "transport/ClientRegistration.h"
#include "sylvara/client/api/Method.h"
#include "SylvaraEvent.h"
#include "transport/TransportDump.h"
#include "transport/TransportError.h"
#include "transport/TransportLogging.h"
#include "transport/WebSocketConnection.h"

#include <QPointer>

SylvaraClientImpl::SylvaraClientImpl(const QString &endpoint, int timeoutMs, QObject *parent)
    : SylvaraClient(parent)
{
    // The aliases must be in place before the first message is encoded or decoded, as records are
    // matched to their classes through them.
    registerGameServerAliases();
    m_connection = new WebSocketConnection(QUrl(endpoint), timeoutMs, this);

    connect(m_connection, &WebSocketConnection::opened, this, [this] {
        qCDebug(lcRemoting) << "[SylvaraClientImpl]: onOpen";
        Q_EMIT connectedChanged();
        raise(SylvaraEvent::OPEN);
    });
    connect(m_connection, &WebSocketConnection::failed, this, [this](const QString &reason) {
        qCDebug(lcRemoting).noquote() << "[SylvaraClientImpl]: onFail" << reason;
        raise(SylvaraEvent::FAIL, reason);
    });
    connect(m_connection, &WebSocketConnection::policyFailed, this, [this](const QString &reason) {
        qCDebug(lcRemoting).noquote() << "[SylvaraClientImpl]: onPolicyFail" << reason;
        raise(SylvaraEvent::POLICY_FAIL, reason);
    });
    connect(m_connection, &WebSocketConnection::closed, this, [this] {
        qCDebug(lcRemoting) << "[SylvaraClientImpl]: onClosed";
        finish();
    });
    connect(m_connection, &WebSocketConnection::binaryMessageReceived, this, &SylvaraClientImpl::onMessage);
}

SylvaraClientImpl::~SylvaraClientImpl() = default;

void SylvaraClientImpl::open()
{
    m_connection->open();
}

void SylvaraClientImpl::close()
{
    // The connection emits no closed signal for an end asked for here, so finish() is called
    // directly. False means it was not open: no call can be waiting, since a failed send takes its
    // entry out again.
    if (m_connection->close())
        finish();
}

bool SylvaraClientImpl::connected() const
{
    return m_connection->isOpen();
}

void SylvaraClientImpl::invoke(sylvara::client::Method *method, const QVariant &payload, Success success, Fault fault)
{
    QString id;
    // Entered before sending, so the entry is there whenever the reply comes. If add() throws,
    // nothing was entered and there is nothing to undo.
    const QByteArray bytes = m_calls.add(method, payload, std::move(success), std::move(fault), &id);
    try {
        m_connection->sendBinary(bytes);
    } catch (const TransportError &) {
        // Reported to the caller: the call must not also wait in the table.
        m_calls.remove(id);
        throw;
    }
}

void SylvaraClientImpl::onMessage(const QByteArray &bytes)
{
    qCDebug(lcRemoting) << "[SylvaraClientImpl]: onMessage" << bytes.size() << "bytes";
    SylvaraCallTable::Received received = m_calls.receive(bytes);
    switch (received.kind) {
    // The connection answers this by emitting failed and then closed: listeners see FAIL, the
    // waiting calls get their faults, and CLOSE comes last.
    case SylvaraCallTable::Received::Undecodable:
        // The call it answered cannot be known: nothing on this connection can be trusted.
        m_connection->failWithProtocolError(QWebSocketProtocol::CloseCodeWrongDatatype,
                                            QStringLiteral("undecodable message: ") + received.error);
        return;
    case SylvaraCallTable::Received::Push:
        // Tested here although dispatchPush() tests it too, so that an unexpected payload leaves
        // its content in the log.
        if (SylvaraCallTable::pushType(received.payload).isEmpty()) {
            qCInfo(lcRemoting).noquote() << QStringLiteral("Unknown event type ")
                                                + TransportDump::describe(received.payload);
            return;
        }
        qCDebug(lcRemoting).noquote() << "[SylvaraClientImpl]: dispatchMessage"
                                      << TransportDump::describe(received.payload);
        dispatchPush(received.payload, received.message);
        return;
    case SylvaraCallTable::Received::Reply:
    case SylvaraCallTable::Received::Ignored:
        return;
    }
}

void SylvaraClientImpl::finish()
{
    // A fault callback may delete this client; raising CLOSE afterwards would then use a destroyed
    // object.
    QPointer<SylvaraClientImpl> alive(this);
    Q_EMIT connectedChanged();
    m_calls.failAll(QStringLiteral("The connection closed before the reply arrived"));
    if (alive)
        raise(SylvaraEvent::CLOSE);
}
