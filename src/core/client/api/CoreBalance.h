#pragma once

// A balance of the given kind, from the launch service.

#include "amf/DecimalAmount.h"
#include "amf/WireRecord.h"
#include "core/client/api/BalanceType.h"
#include "core/client/api/Packet.h"

#include <QtQml/qqmlregistration.h>

namespace core::client::api {

class BalanceBase : public WireRecord, public Packet
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(DecimalAmount amount READ amount WRITE setAmount NOTIFY amountChanged)
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY currencyChanged)
    Q_PROPERTY(BalanceType *type READ type WRITE setType NOTIFY typeChanged)

public:
    explicit BalanceBase(QObject *parent = nullptr)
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
    BalanceType *type() const { return m_type; }
    void setType(BalanceType *value)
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
    BalanceType *m_type = nullptr;
};

class Balance : public BalanceBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CoreBalance)
    Q_CLASSINFO("amfAlias", "core.client.api.Balance")

public:
    Q_INVOKABLE explicit Balance(QObject *parent = nullptr)
        : BalanceBase(parent)
    {
    }
};

} // namespace core::client::api
