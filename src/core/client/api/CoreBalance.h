/*
 * Builds a record type from a field table: an anonymous base expands the table, and the derived
 * class adds the names used by AMF and QML.
 */
#pragma once

// A balance of the given kind, from the launch service.

#include "amf/DecimalAmount.h"
#include "amf/RecordTable.h"
#include "core/client/api/BalanceType.h"
#include "core/client/api/Packet.h"

#include <QtQml/qqmlregistration.h>

namespace core::client::api {

#define QL_CORE_BALANCE_FIELDS(X)                                         \
    X(RW, DecimalAmount, amount, setAmount, DecimalAmount::null(), Typed) \
    X(RW, QString, currency, setCurrency, {}, Typed)                      \
    X(RW, BalanceType *, type, setType, nullptr, Typed)

// moc needs the QObject base first, so WireRecord must stay ahead of Packet.
class BalanceBase : public WireRecord, public Packet
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(BalanceBase, WireRecord, QL_CORE_BALANCE_FIELDS)

public:
    explicit BalanceBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }
};

// C++ and the AMF alias say Balance, while QML says CoreBalance.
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
