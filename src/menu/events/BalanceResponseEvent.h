#pragma once

#include "BarEvent.h"
#include "amf/DecimalAmount.h"

// The launcher's answer to a bar's "balance": the amount and currency of
// the server's reply, or zero, "" and isOk false when the call failed.
class BalanceResponseEvent : public BarEvent
{
    Q_OBJECT
    Q_PROPERTY(DecimalAmount amount READ amount CONSTANT)
    Q_PROPERTY(QString currency READ currency CONSTANT)
    Q_PROPERTY(bool isOk READ isOk CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Raised by the launcher")

public:
    explicit BalanceResponseEvent(const DecimalAmount &amount = DecimalAmount(), const QString &currency = QString(),
                                  bool isOk = false, bool bubbles = false, bool cancelable = false,
                                  QObject *parent = nullptr);

    DecimalAmount amount() const { return m_amount; }
    QString currency() const { return m_currency; }
    bool isOk() const { return m_isOk; }
    BalanceResponseEvent *clone() const override;

private:
    DecimalAmount m_amount;
    QString m_currency;
    bool m_isOk = false;
};
