#pragma once

// The summary of one round: its bet, its feature states (a list collection of
// Feature_State), the game's state, how far it has got and its win limit.

#include "amf/ArrayCollection.h"
#include "amf/DecimalAmount.h"
#include "logic/api/Betting_Parameters.h"
#include "amf/RecordTable.h"
#include "logic/api/GameLogicRecord.h"
#include "logic/api/Game_Current_State.h"
#include "logic/api/Game_Status.h"

#include <QtQml/qqmlregistration.h>

#define QL_GAME_HISTORY_ITEM_FIELDS(X)                                                      \
    X(RW, Betting_Parameters *, betting_param, setBetting_param, nullptr, Typed)            \
    X(RW, ArrayCollection *, features, setFeatures, nullptr, Typed)                         \
    X(RW, Game_Current_State *, game_current_state, setGame_current_state, nullptr, Typed)  \
    X(RW, Game_Status *, status, setStatus, nullptr, Typed)                                 \
    X(RW, DecimalAmount, winLimit, setWinLimit, DecimalAmount::null(), Typed)

class Game_History_ItemBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(Game_History_ItemBase, GameLogicRecord, QL_GAME_HISTORY_ITEM_FIELDS)

public:
    explicit Game_History_ItemBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }
};

class Game_History_Item : public Game_History_ItemBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.Game_History_Item")

    Q_CLASSINFO("computedMembers", "winAmount")
    Q_PROPERTY(DecimalAmount winAmount READ scriptWinAmount STORED false)

public:
    Q_INVOKABLE explicit Game_History_Item(QObject *parent = nullptr)
        : Game_History_ItemBase(parent)
    {
    }

    // The round's win in credits: the features' current_win summed in list
    // order in 64-bit floating arithmetic (0 without a list). Script-facing.
    Q_INVOKABLE double Get_Credit_Win() const;
    // The same in C++: RecordError when an element of the list is none.
    double creditWin() const;
    // betting_param.denom x the credit win, exactly. RecordError without
    // betting parameters or denomination, or for a NaN or infinite credit win.
    DecimalAmount winAmount() const;

private:
    DecimalAmount scriptWinAmount() const;
};
