#pragma once

#include <QString>

#include <stdexcept>

// Raised to the caller of a transport operation that cannot be carried out
// (an endpoint that is not a WebSocket URL, a send on a connection that is
// not open). Outcomes of calls never travel this way: they reach the call's
// fault callback.
class TransportError : public std::runtime_error
{
public:
    explicit TransportError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};
