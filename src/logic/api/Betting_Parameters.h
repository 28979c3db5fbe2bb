#pragma once

// The bet of one round: the denomination, the money value of one credit.
// Games send a subclass that knows its total stake (Slot_Betting_Parameters).

#include "amf/DecimalAmount.h"
#include "logic/api/DecimalFieldScript.h"
#include "amf/RecordTable.h"
#include "logic/api/GameLogicRecord.h"

#include <QtQml/qqmlregistration.h>

#define QL_BETTING_PARAMETERS_FIELDS(X)                                  \
    X(RW, DecimalAmount, denom, setDenom, DecimalAmount::null(), Typed)

class Betting_ParametersBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(Betting_ParametersBase, GameLogicRecord, QL_BETTING_PARAMETERS_FIELDS)

public:
    explicit Betting_ParametersBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }
};

class Betting_Parameters : public Betting_ParametersBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_EXTENDED(Betting_ParametersScript)
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.Betting_Parameters")

    Q_CLASSINFO("computedMembers", "totalBet")
    Q_PROPERTY(DecimalAmount totalBet READ scriptTotalBet STORED false)

public:
    Q_INVOKABLE explicit Betting_Parameters(QObject *parent = nullptr)
        : Betting_ParametersBase(parent)
    {
    }

    // The round's total stake. A bare Betting_Parameters has none: RecordError
    // "Should be overridden".
    virtual DecimalAmount totalBet() const;

private:
    DecimalAmount scriptTotalBet() const;
};
