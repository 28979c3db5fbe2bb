/*
 * Turns game-server calls into AMF3 bytes and leads each answer back to the callbacks that wait
 * for it. The waiting callbacks sit in m_pending under their request id: add() files them,
 * receive() takes one pair out and runs one of the two, and failAll() empties the map with a fault
 * for each. A push has no entry there, so receive() hands its payload back with the object that
 * owns it. The game-server classes must be in the alias table before add() is called.
 */
#include "SylvaraCallTable.h"

#include "SylvaraClasses.h"
#include "SylvaraEvent.h"
#include "amf/Amf3Reader.h"
#include "amf/Amf3Writer.h"
#include "amf/ClassAliasRegistry.h"
#include "amf/NamedEnum.h"
#include "core/client/websocket/TransportError.h"

#include <QDateTime>
#include <QRandomGenerator>

#include <memory>

namespace {

const QString MethodInvocationAlias = QStringLiteral("sylvara.client.MethodInvocation");
const QString MessageAlias = QStringLiteral("sylvara.client.Message");
const QString InvocationErrorAlias = QStringLiteral("sylvara.client.InvocationError");

// Text only, without conversion: a property that holds the number 5 gives an empty string, not
// "5".
QString textOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

QString SylvaraCallTable::newRequestId()
{
    // 80 random bits and 48 bits of the clock: unique among pending calls
    // even when the random source repeats within a millisecond.
    QRandomGenerator *random = QRandomGenerator::global();
    const quint64 high = random->generate64();
    // The low half is 16 random bits above 48 clock bits; the mask on the clock keeps it out of
    // the random part.
    const quint64 low = (quint64(random->generate() & 0xFFFF) << 48)
                        | (quint64(QDateTime::currentMSecsSinceEpoch()) & 0xFFFFFFFFFFFFull);
    // Each half is padded to 16 digits, so the text has 32 and the cuts at 8, 12, 16 and 20 fall
    // right for small numbers too. The last group of 12 digits is the clock.
    const QString hex = QStringLiteral("%1%2").arg(high, 16, 16, QLatin1Char('0')).arg(low, 16, 16, QLatin1Char('0')).toUpper();
    return hex.mid(0, 8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) + u'-'
           + hex.mid(20, 12);
}

QByteArray SylvaraCallTable::add(NamedEnum *method, const QVariant &payload, SylvaraClient::Success success,
                                 SylvaraClient::Fault fault, QString *requestId)
{
    const AliasEntry *entry = ClassAliasRegistry::find(MethodInvocationAlias);
    if (!entry || !entry->create)
        throw TransportError(QStringLiteral("The game-server classes are not registered"));
    std::unique_ptr<QObject> invocation(entry->create());
    const QString id = newRequestId();
    invocation->setProperty("payload", payload);
    invocation->setProperty("method", QVariant::fromValue(static_cast<QObject *>(method)));
    invocation->setProperty("requestId", id);

    // Encoding comes before the insert: when it throws, no entry stays behind that failAll() would
    // later answer as well.
    const Amf3Encoded encoded = Amf3Writer::encode(invocation.get());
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
    // The holder owns what the decoder creates. Returns that do not release it free the decoded
    // objects with it.
    auto holder = std::make_unique<QObject>();
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, holder.get());
    if (!decoded) {
        out.kind = Received::Undecodable;
        out.error = decoded.error.message;
        return out;
    }
    auto *object = decoded.value.value<QObject *>();

    // Replies are tested before pushes because MethodInvocation derives from Message and
    // isWireClass() accepts base classes. In the other order every reply would count as a push.
    if (isWireClass(object, MethodInvocationAlias)) {
        const QString id = textOf(object->property("requestId"));
        const auto found = m_pending.constFind(id);
        if (found == m_pending.constEnd())
            return out; // unknown or already answered: dropped without a trace
        // The handler is copied and its entry erased before the callback runs, so a callback may
        // add calls or run failAll() without this one being answered twice.
        const Handler handler = found.value();
        m_pending.erase(found);

        const QVariant payload = object->property("payload");
        auto *error = payload.value<QObject *>();
        if (isWireClass(error, InvocationErrorAlias)) {
            RpcFault fault;
            fault.code = textOf(error->property("code"));
            fault.message = textOf(error->property("message"));
            // The outcome lives through its callback; a listener that keeps
            // it takes it over with setParent().
            QObject scope;
            auto *event = new RpcFaultEvent(fault, &scope);
            holder.release()->setParent(event);
            handler.fault(event);
        } else {
            QObject scope;
            auto *event = new RpcResultEvent(payload, &scope);
            // The reply's objects belong to the event from here on.
            holder.release()->setParent(event);
            handler.success(event);
        }
        out.kind = Received::Reply;
        return out;
    }
    if (isWireClass(object, MessageAlias)) {
        out.kind = Received::Push;
        out.payload = object->property("payload");
        // The caller now owns the holder and must delete it or give it a parent; the payload's
        // objects live as long as it does.
        out.holder = holder.release();
        return out;
    }
    // A value that is no object ends here too, since isWireClass() is false for null; the kind
    // keeps its default.
    return out;
}

// Maps a push to its event type by the payload's alias, subclasses included. An empty result means
// no known type, and dispatchPush() then drops the message.
QString SylvaraCallTable::pushType(const QVariant &payload)
{
    auto *object = payload.value<QObject *>();
    if (isWireClass(object, QStringLiteral("sylvara.client.Jackpot")))
        return SylvaraEvent::JACKPOT;
    if (isWireClass(object, QStringLiteral("sylvara.client.Balance")))
        return SylvaraEvent::BALANCE;
    if (isWireClass(object, QStringLiteral("sylvara.client.Payment")))
        return SylvaraEvent::PAYMENT;
    return QString();
}

void SylvaraCallTable::failAll(const QString &why)
{
    // The map is emptied before the first callback, so a call made from inside a callback goes
    // into the fresh map and is not failed by this loop.
    const auto pending = std::exchange(m_pending, {});
    for (const Handler &handler : pending) {
        RpcFault fault{RpcFault::ChannelCallFailed, why, QString()};
        QObject scope;
        handler.fault(new RpcFaultEvent(fault, &scope));
    }
}
