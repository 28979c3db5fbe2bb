#pragma once

#include "http/HttpResponse.h"

#include <QList>

#include <functional>

// The ordered response handlers of one request.
class Responder
{
public:
    using Handler = std::function<void(const HttpResponse &)>;

    Responder() = default;
    explicit Responder(const QList<Handler> &handlers) { addHandler(handlers); }

    // Empty functions are skipped.
    void addHandler(const Handler &handler);
    void addHandler(const QList<Handler> &handlers);
    // Calls every handler in the order added.
    void respond(const HttpResponse &response) const;

    const QList<Handler> &handlers() const { return m_handlers; }

private:
    QList<Handler> m_handlers;
};
