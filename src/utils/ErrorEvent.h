#pragma once

#include "platform/Event.h"

// A failed load: "ioError" (network, file, time-out or malformed content) or
// "securityError" (the request was refused, a TLS failure among them).
class ErrorEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(int errorId READ errorId CONSTANT)

public:
    enum Code { NetworkError = 1, TimeoutError = 2, ParseError = 3, RequestError = 4, SecurityFailure = 5 };

    static inline const QString IoError = QStringLiteral("ioError");
    static inline const QString SecurityError = QStringLiteral("securityError");

    ErrorEvent(const QString &type, const QString &text, int errorId, QObject *parent = nullptr)
        : Event(type, false, parent)
        , m_text(text)
        , m_errorId(errorId)
    {
    }

    QString text() const { return m_text; }
    int errorId() const { return m_errorId; }

private:
    QString m_text;
    int m_errorId = 0;
};
