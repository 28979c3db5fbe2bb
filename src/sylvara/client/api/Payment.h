#pragma once

// A deposit or withdrawal on the player's account (a push).

#include "amf/DecimalAmount.h"
#include "amf/WireRecord.h"
#include "sylvara/client/api/PaymentType.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

class PaymentBase : public WireRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(DecimalAmount amount READ amount WRITE setAmount NOTIFY amountChanged)
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY currencyChanged)
    Q_PROPERTY(PaymentType *type READ type WRITE setType NOTIFY typeChanged)

public:
    explicit PaymentBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }

    DecimalAmount amount() const { return m_amount; }
    void setAmount(const DecimalAmount &value)
    {
        if (sameFieldValue(m_amount, value))
            return;
        m_amount = value;
        emit amountChanged();
    }
    QString currency() const { return m_currency; }
    void setCurrency(const QString &value)
    {
        if (sameFieldValue(m_currency, value))
            return;
        m_currency = value;
        emit currencyChanged();
    }
    PaymentType *type() const { return m_type; }
    void setType(PaymentType *value)
    {
        if (sameFieldValue(m_type, value))
            return;
        m_type = value;
        emit typeChanged();
    }

signals:
    void amountChanged();
    void currencyChanged();
    void typeChanged();

private:
    DecimalAmount m_amount = DecimalAmount::null();
    QString m_currency;
    PaymentType *m_type = nullptr;
};

class Payment : public PaymentBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "sylvara.client.Payment")

public:
    Q_INVOKABLE explicit Payment(QObject *parent = nullptr)
        : PaymentBase(parent)
    {
    }
};

} // namespace sylvara::client
