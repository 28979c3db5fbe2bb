/*
 * Stores an event's type and cancel state; preventDefault() has no effect unless the event is
 * cancelable.
 */
#include "Event.h"

Event::Event(const QString &type, bool cancelable, QObject *parent)
    : QObject(parent)
    , m_type(type)
    , m_cancelable(cancelable)
{
}

void Event::preventDefault()
{
    if (m_cancelable)
        m_defaultPrevented = true;
}
