#pragma once

// A payment on the player's account, from the launch service.

#include "amf/DecimalAmount.h"
#include "amf/WireRecord.h"
#include "core/client/api/Packet.h"
#include "core/client/api/PaymentAction.h"
#include "core/client/api/PaymentState.h"

#include <QtQml/qqmlregistration.h>

namespace core::client::api {

class PaymentBase : public WireRecord, public Packet
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(PaymentAction *action READ action WRITE setAction NOTIFY actionChanged)
    Q_PROPERTY(DecimalAmount amount READ amount WRITE setAmount NOTIFY amountChanged)
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY currencyChanged)
    Q_PROPERTY(PaymentState *state READ state WRITE setState NOTIFY stateChanged)

public:
    explicit PaymentBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }

    PaymentAction *action() const { return m_action; }
    void setAction(PaymentAction *value)
    {
        if (sameFieldValue(m_action, value))
            return;
        m_action = value;
        emit actionChanged();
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
    PaymentState *state() const { return m_state; }
    void setState(PaymentState *value)
    {
        if (sameFieldValue(m_state, value))
            return;
        m_state = value;
        emit stateChanged();
    }

signals:
    void actionChanged();
    void amountChanged();
    void currencyChanged();
    void stateChanged();

private:
    PaymentAction *m_action = nullptr;
    DecimalAmount m_amount = DecimalAmount::null();
    QString m_currency;
    PaymentState *m_state = nullptr;
};

class Payment : public PaymentBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CorePayment)
    Q_CLASSINFO("amfAlias", "core.client.api.Payment")

public:
    Q_INVOKABLE explicit Payment(QObject *parent = nullptr)
        : PaymentBase(parent)
    {
    }
};

} // namespace core::client::api
