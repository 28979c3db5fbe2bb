#pragma once

// The player's balance and its currency code: GET_BALANCE's result and a push.

#include "amf/DecimalAmount.h"
#include "amf/WireRecord.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

class BalanceBase : public WireRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(DecimalAmount balance READ balance WRITE setBalance NOTIFY balanceChanged)
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY currencyChanged)

public:
    explicit BalanceBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }

    DecimalAmount balance() const { return m_balance; }
    void setBalance(const DecimalAmount &value)
    {
        if (sameFieldValue(m_balance, value))
            return;
        m_balance = value;
        emit balanceChanged();
    }
    QString currency() const { return m_currency; }
    void setCurrency(const QString &value)
    {
        if (sameFieldValue(m_currency, value))
            return;
        m_currency = value;
        emit currencyChanged();
    }

signals:
    void balanceChanged();
    void currencyChanged();

private:
    DecimalAmount m_balance = DecimalAmount::null();
    QString m_currency;
};

class Balance : public BalanceBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "sylvara.client.Balance")

public:
    Q_INVOKABLE explicit Balance(QObject *parent = nullptr)
        : BalanceBase(parent)
    {
    }
};

} // namespace sylvara::client
