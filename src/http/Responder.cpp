#include "Responder.h"

void Responder::addHandler(const Handler &handler)
{
    if (handler)
        m_handlers.append(handler);
}

void Responder::addHandler(const QList<Handler> &handlers)
{
    for (const Handler &handler : handlers)
        addHandler(handler);
}

void Responder::respond(const HttpResponse &response) const
{
    // A copy: a handler may add another while the list runs.
    const QList<Handler> handlers = m_handlers;
    for (const Handler &handler : handlers)
        handler(response);
}
