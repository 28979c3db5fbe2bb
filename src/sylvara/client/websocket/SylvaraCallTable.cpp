#include "SylvaraCallTable.h"

#include "SylvaraEvent.h"
#include "amf/Amf3Reader.h"
#include "amf/Amf3Writer.h"
#include "transport/TransportError.h"
#include "sylvara/client/api/Balance.h"
#include "sylvara/client/api/InvocationError.h"
#include "sylvara/client/api/Jackpot.h"
#include "sylvara/client/api/Message.h"
#include "sylvara/client/api/Method.h"
#include "sylvara/client/api/MethodInvocation.h"
#include "sylvara/client/api/Payment.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <memory>

using namespace sylvara::client;

SylvaraCallTable::SylvaraCallTable() = default;
SylvaraCallTable::~SylvaraCallTable() = default;

QString SylvaraCallTable::newRequestId()
{
    // 80 random bits and 48 bits of the clock: unique among pending calls
    // even when the random source repeats within a millisecond.
    QRandomGenerator *random = QRandomGenerator::global();
    const quint64 high = random->generate64();
    const quint64 low = (quint64(random->generate() & 0xFFFF) << 48)
                        | (quint64(QDateTime::currentMSecsSinceEpoch()) & 0xFFFFFFFFFFFFull);
    // Written digit by digit: this runs once per call, on the hot path.
    static constexpr char Digits[] = "0123456789ABCDEF";
    QString id(36, Qt::Uninitialized);
    QChar *out = id.data();
    auto put = [&out](quint64 bits, int nibbles) {
        for (int i = nibbles - 1; i >= 0; --i)
            *out++ = QLatin1Char(Digits[(bits >> (4 * i)) & 0xF]);
    };
    put(high >> 32, 8);
    *out++ = u'-';
    put(high >> 16, 4);
    *out++ = u'-';
    put(high, 4);
    *out++ = u'-';
    put(low >> 48, 4);
    *out++ = u'-';
    put(low, 12);
    return id;
}

QByteArray SylvaraCallTable::add(Method *method, const QVariant &payload, SylvaraClient::Success success,
                                 SylvaraClient::Fault fault, QString *requestId)
{
    // One envelope serves every call: encoding is synchronous, and a record
    // made and destroyed per call costs more than the envelope's bytes.
    if (!m_envelope)
        m_envelope = std::make_unique<MethodInvocation>();
    const QString id = newRequestId();
    m_envelope->setPayload(payload);
    m_envelope->setMethod(method);
    m_envelope->setRequestId(id);
    const Amf3Encoded encoded = Amf3Writer::encode(m_envelope.get());
    m_envelope->setPayload(QVariant()); // the caller's argument is not ours to keep
    if (!encoded)
        throw TransportError(QStringLiteral("Cannot encode the call: ") + encoded.error.message);
    m_pending.insert(id, Handler{std::move(success), std::move(fault)});
    if (requestId)
        *requestId = id;
    return encoded.bytes;
}

SylvaraCallTable::Received SylvaraCallTable::receive(const QByteArray &bytes)
{
    Received out;
    // One root owns what the message decodes to; the outcome events share
    // it, so a listener that keeps one keeps the records.
    RpcMessage message = std::make_shared<QObject>();
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, message.get());
    if (!decoded) {
        out.kind = Received::Undecodable;
        out.error = decoded.error.message;
        return out;
    }
    auto *object = decoded.value.value<QObject *>();

    // A reply is tested first: a MethodInvocation is also a Message.
    if (auto *reply = qobject_cast<MethodInvocation *>(object)) {
        const auto found = m_pending.find(reply->requestId());
        if (found == m_pending.end())
            return out; // unknown or already answered: dropped without a trace
        const Handler handler = std::move(found.value());
        m_pending.erase(found);

        const QVariant payload = reply->payload();
        if (auto *error = qobject_cast<InvocationError *>(payload.value<QObject *>())) {
            // No message from the server is the empty text, never a null one.
            const QString text = error->message().isNull() ? QStringLiteral("") : error->message();
            RaisedEvent<RpcFaultEvent> event(new RpcFaultEvent(RpcFault{error->code(), text, QString()},
                                                               std::move(message)));
            handler.fault(event.get());
        } else {
            RaisedEvent<RpcResultEvent> event(new RpcResultEvent(payload, std::move(message)));
            handler.success(event.get());
        }
        out.kind = Received::Reply;
        return out;
    }
    if (auto *push = qobject_cast<Message *>(object)) {
        out.kind = Received::Push;
        out.payload = push->payload();
        out.message = std::move(message);
        return out;
    }
    return out;
}

QString SylvaraCallTable::pushType(const QVariant &payload)
{
    QObject *object = payload.value<QObject *>();
    if (qobject_cast<Jackpot *>(object))
        return SylvaraEvent::JACKPOT;
    if (qobject_cast<Balance *>(object))
        return SylvaraEvent::BALANCE;
    if (qobject_cast<Payment *>(object))
        return SylvaraEvent::PAYMENT;
    return QString();
}

void SylvaraCallTable::failAll(const QString &why)
{
    const auto pending = std::exchange(m_pending, {});
    for (const Handler &handler : pending) {
        RaisedEvent<RpcFaultEvent> event(new RpcFaultEvent(RpcFault{RpcFault::ChannelCallFailed, why, QString()}));
        handler.fault(event.get());
    }
}
