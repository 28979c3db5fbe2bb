/*
 * Holds two decimal amounts that describe the game as a whole; Game_History_Item refers to one
 * such record as game_current_state. The table supplies the fields, and the concrete class adds
 * the wire alias and the script extension.
 */
#pragma once

// The game's current state, as two decimal values.

#include "amf/DecimalAmount.h"
#include "logic/api/DecimalFieldScript.h"
#include "amf/RecordTable.h"
#include "logic/api/GameLogicRecord.h"

#include <QtQml/qqmlregistration.h>

// Both amounts start as DecimalAmount::null(), so test isNull() before calculating with them, as
// winAmount() does with the denomination.
#define QL_GAME_CURRENT_STATE_FIELDS(X)                                                            \
    X(RW, DecimalAmount, counter, setCounter, DecimalAmount::null(), Typed)                        \
    X(RW, DecimalAmount, num_of_accumulating_jokers_x_total_bet_amount,                            \
      setNum_of_accumulating_jokers_x_total_bet_amount, DecimalAmount::null(), Typed)

class Game_Current_StateBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(Game_Current_StateBase, GameLogicRecord, QL_GAME_CURRENT_STATE_FIELDS)

public:
    explicit Game_Current_StateBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }
};

// QML_EXTENDED adds the members of Game_Current_StateScript for QML only; C++ code works with the
// DecimalAmount fields directly.
class Game_Current_State : public Game_Current_StateBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_EXTENDED(Game_Current_StateScript)
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.Game_Current_State")

public:
    Q_INVOKABLE explicit Game_Current_State(QObject *parent = nullptr)
        : Game_Current_StateBase(parent)
    {
    }
};
