/*
 * Declares the jackpot record: the base class makes properties of the field list, and the class
 * below carries the alias by which a push is known.
 */
#pragma once

// One jackpot's state: a push, and the optional part of a game response.

#include "amf/DecimalAmount.h"
#include "amf/RecordTable.h"
#include "sylvara/client/api/JackpotAction.h"

#include <QtNumeric>
#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

// The defaults mark a field as not set: a null action, the null amount and NaN for the id, so an
// id of 0 stays a real one. NaN is unequal to itself, so test it with qIsNaN().
#define QL_JACKPOT_FIELDS(X)                                               \
    X(RW, JackpotAction *, action, setAction, nullptr, Typed)              \
    X(RW, DecimalAmount, amount, setAmount, DecimalAmount::null(), Typed)  \
    X(RW, QString, currency, setCurrency, {}, Typed)                       \
    X(RW, double, id, setId, qQNaN(), RealOrNaN)                           \
    X(RW, QString, name, setName, {}, Typed)

class JackpotBase : public WireRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(JackpotBase, WireRecord, QL_JACKPOT_FIELDS)

public:
    explicit JackpotBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }
};

class Jackpot : public JackpotBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "sylvara.client.Jackpot")

public:
    Q_INVOKABLE explicit Jackpot(QObject *parent = nullptr)
        : JackpotBase(parent)
    {
    }
};

} // namespace sylvara::client
