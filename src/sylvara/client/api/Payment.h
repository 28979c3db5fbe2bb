/*
 * Declares the payment record, whose fields come from the list through the base class and whose
 * alias, on the class below, selects the PAYMENT event.
 */
#pragma once

// A deposit or withdrawal on the player's account (a push).

#include "amf/DecimalAmount.h"
#include "amf/RecordTable.h"
#include "sylvara/client/api/PaymentType.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

// The type is null until set, which is not the same as DEPOSIT; code that reads it must allow for
// null.
#define QL_PAYMENT_FIELDS(X)                                               \
    X(RW, DecimalAmount, amount, setAmount, DecimalAmount::null(), Typed)  \
    X(RW, QString, currency, setCurrency, {}, Typed)                       \
    X(RW, PaymentType *, type, setType, nullptr, Typed)

class PaymentBase : public WireRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(PaymentBase, WireRecord, QL_PAYMENT_FIELDS)

public:
    explicit PaymentBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }
};

// A subclass without an alias of its own still counts as a payment, since the alias is sought up
// the class chain.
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
