/*
 * Declares a payment record whose action, amount, currency and state come from one field table;
 * the base class expands it and the derived class carries the names for AMF and QML.
 */
#pragma once

// A payment on the player's account, from the launch service.

#include "amf/DecimalAmount.h"
#include "amf/RecordTable.h"
#include "core/client/api/Packet.h"
#include "core/client/api/PaymentAction.h"
#include "core/client/api/PaymentState.h"

#include <QtQml/qqmlregistration.h>

namespace core::client::api {

// Action and state are pointers with null as their blank value, so readers must allow for it.
#define QL_CORE_PAYMENT_FIELDS(X)                                         \
    X(RW, PaymentAction *, action, setAction, nullptr, Typed)             \
    X(RW, DecimalAmount, amount, setAmount, DecimalAmount::null(), Typed) \
    X(RW, QString, currency, setCurrency, {}, Typed)                      \
    X(RW, PaymentState *, state, setState, nullptr, Typed)

class PaymentBase : public WireRecord, public Packet
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(PaymentBase, WireRecord, QL_CORE_PAYMENT_FIELDS)

public:
    explicit PaymentBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }
};

// QML knows this type as CorePayment, while the AMF alias ends in plain Payment.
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
