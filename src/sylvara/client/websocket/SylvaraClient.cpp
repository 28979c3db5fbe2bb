#include "SylvaraClient.h"

#include "SylvaraCallTable.h"
#include "SylvaraEvent.h"

void SylvaraClient::raise(const QString &type, const QVariant &message)
{
    SylvaraEvent event(type, message);
    dispatchEvent(event);
}

bool SylvaraClient::dispatchPush(const QVariant &payload, QObject *holder)
{
    const QString type = SylvaraCallTable::pushType(payload);
    if (type.isEmpty()) {
        delete holder;
        return false;
    }
    SylvaraEvent event(type, payload);
    holder->setParent(&event);
    dispatchEvent(event);
    return true;
}
