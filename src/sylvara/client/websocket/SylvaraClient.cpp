/*
 * Wraps connection changes and recognised pushes in events built on the stack, which end with the
 * dispatch, so a listener keeps a clone or the record.
 */
#include "SylvaraClient.h"

#include "SylvaraCallTable.h"
#include "SylvaraEvent.h"

void SylvaraClient::raise(const QString &type, const QVariant &message)
{
    SylvaraEvent event(type, message);
    dispatchEvent(event);
}

bool SylvaraClient::dispatchPush(const QVariant &payload, const RpcMessage &message)
{
    const QString type = SylvaraCallTable::pushType(payload);
    if (type.isEmpty())
        return false;
    SylvaraEvent event(type, payload);
    event.shareRecords(message);
    dispatchEvent(event);
    return true;
}
