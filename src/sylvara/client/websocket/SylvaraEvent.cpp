/*
 * Holds the event's construction and its deep copy, which sends the message through the AMF3
 * writer and reader. A message that cannot be copied costs only the message: the clone still comes
 * back with its type and flags.
 */
#include "SylvaraEvent.h"

#include "amf/Amf3Reader.h"
#include "amf/Amf3Writer.h"
#include "transport/TransportLogging.h"

SylvaraEvent::SylvaraEvent(const QString &type, const QVariant &message, bool bubbles, bool cancelable,
                           QObject *parent)
    : Event(type, cancelable, parent), m_message(message), m_bubbles(bubbles)
{
}

SylvaraEvent *SylvaraEvent::clone() const
{
    auto *copy = new SylvaraEvent(type(), {}, m_bubbles, isCancelable());
    const Amf3Encoded encoded = Amf3Writer::encode(m_message);
    if (!encoded) {
        qCWarning(lcRemoting) << "cannot copy the message of" << type() << ":" << encoded.error.message;
        return copy;
    }
    // The copy is passed as the parent of the decoded records, so they are deleted with it.
    const Amf3Decoded decoded = Amf3Reader::decode(encoded.bytes, copy);
    if (!decoded) {
        qCWarning(lcRemoting) << "cannot copy the message of" << type() << ":" << decoded.error.message;
        return copy;
    }
    copy->m_message = decoded.value;
    return copy;
}
