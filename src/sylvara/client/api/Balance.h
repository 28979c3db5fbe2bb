/*
 * Declares the balance record in two layers: the base class builds its properties from the field
 * list, and the class below adds the wire alias.
 */
#pragma once

// The player's balance and its currency code: GET_BALANCE's result and a push.

#include "amf/DecimalAmount.h"
#include "amf/RecordTable.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

// An unset balance is the null amount, which keeps it apart from a balance of zero.
#define QL_BALANCE_FIELDS(X)                                                 \
    X(RW, DecimalAmount, balance, setBalance, DecimalAmount::null(), Typed)  \
    X(RW, QString, currency, setCurrency, {}, Typed)

class BalanceBase : public WireRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(BalanceBase, WireRecord, QL_BALANCE_FIELDS)

public:
    explicit BalanceBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }
};

// pushType() compares this alias text, so both must change together.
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
