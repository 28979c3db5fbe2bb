#pragma once

#include "platform/Event.h"

#include <QVariant>

#include <memory>

// A connection change or a pushed message of the game-server client. The
// event keeps a pushed record alive; keep the record with setParent(), or
// keep a clone().
class SylvaraEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(QVariant message READ message CONSTANT)
    Q_PROPERTY(bool bubbles READ bubbles CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Raised by the game-server client")

public:
    static inline const QString PAYMENT = QStringLiteral("payment");
    static inline const QString BALANCE = QStringLiteral("balance");
    static inline const QString JACKPOT = QStringLiteral("jackpot");
    static inline const QString OPEN = QStringLiteral("open");
    static inline const QString CLOSE = QStringLiteral("close");
    static inline const QString FAIL = QStringLiteral("fail");
    static inline const QString POLICY_FAIL = QStringLiteral("policyFail");

    SylvaraEvent(const QString &type, const QVariant &message = {}, bool bubbles = false,
                 bool cancelable = false, QObject *parent = nullptr);

    QVariant message() const { return m_message; }
    bool bubbles() const { return m_bubbles; }

    // Same type and flags; the message is a deep copy made through AMF3 (a
    // record comes back as a new record of its class, a text as the text).
    // The copy has no parent and owns its message.
    Q_INVOKABLE SylvaraEvent *clone() const;

    // The root that owns the pushed message's records, held while the event lives.
    void shareRecords(std::shared_ptr<QObject> records) { m_records = std::move(records); }

private:
    QVariant m_message;
    std::shared_ptr<QObject> m_records;
    bool m_bubbles = false;
};
