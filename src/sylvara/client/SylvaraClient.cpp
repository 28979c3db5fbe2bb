/*
 * Wraps a type and its message in a SylvaraEvent on the stack and dispatches it, both for the
 * client's own events and for server pushes.
 */
#include "SylvaraClient.h"

#include "SylvaraCallTable.h"
#include "SylvaraEvent.h"
#include "TransportDump.h"
#include "core/client/websocket/TransportLogging.h"

void SylvaraClient::raise(const QString &type, const QVariant &message)
{
    SylvaraEvent event(type, message);
    dispatchEvent(event);
}

void SylvaraClient::dispatchPush(const QVariant &payload, QObject *holder)
{
    const QString type = SylvaraCallTable::pushType(payload);
    if (type.isEmpty()) {
        qCInfo(lcRemoting).noquote() << "Unknown event type " + TransportDump::describe(payload);
        // Deleted only after the log line, which still reads the payload's objects.
        delete holder;
        return;
    }
    qCDebug(lcRemoting).noquote() << "[SylvaraClient]: dispatchMessage" << TransportDump::describe(payload);
    SylvaraEvent event(type, payload);
    // The event takes over the holder, so the payload's objects last through the dispatch and go
    // with the event.
    holder->setParent(&event);
    dispatchEvent(event);
}
