#pragma once

#include <QString>

#include <stdexcept>

// The page gateway cannot be built: the runtime offers no page-script bridge.
class GatewayError : public std::runtime_error
{
public:
    explicit GatewayError(const QString &message, int id = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_id(id)
    {
    }
    QString message() const { return m_message; }
    int id() const { return m_id; }

private:
    QString m_message;
    int m_id = 0;
};
