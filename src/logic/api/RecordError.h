#pragma once

#include <QString>

#include <stdexcept>

// An error raised by a record or enumeration operation in code (an abstract
// member, a total without a denomination, an unknown enumeration name). While
// a message is decoded the same texts end the decode instead (Amf3Input::fail).
class RecordError : public std::runtime_error
{
public:
    explicit RecordError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }

    QString message() const { return m_message; }

    // The text of the abstract members that a subclass must override.
    static QString shouldBeOverridden() { return QStringLiteral("Should be overridden"); }

private:
    QString m_message;
};
