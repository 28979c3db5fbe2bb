#pragma once

// The game's current state, as two decimal values.

#include "amf/DecimalAmount.h"
#include "logic/api/DecimalFieldScript.h"
#include "logic/api/GameLogicRecord.h"

#include <QtQml/qqmlregistration.h>

class Game_Current_StateBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(DecimalAmount counter READ counter WRITE setCounter NOTIFY counterChanged)
    Q_PROPERTY(DecimalAmount num_of_accumulating_jokers_x_total_bet_amount READ num_of_accumulating_jokers_x_total_bet_amount WRITE setNum_of_accumulating_jokers_x_total_bet_amount NOTIFY num_of_accumulating_jokers_x_total_bet_amountChanged)

public:
    explicit Game_Current_StateBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }

    DecimalAmount counter() const { return m_counter; }
    void setCounter(const DecimalAmount &value)
    {
        if (sameFieldValue(m_counter, value))
            return;
        m_counter = value;
        emit counterChanged();
    }
    DecimalAmount num_of_accumulating_jokers_x_total_bet_amount() const { return m_num_of_accumulating_jokers_x_total_bet_amount; }
    void setNum_of_accumulating_jokers_x_total_bet_amount(const DecimalAmount &value)
    {
        if (sameFieldValue(m_num_of_accumulating_jokers_x_total_bet_amount, value))
            return;
        m_num_of_accumulating_jokers_x_total_bet_amount = value;
        emit num_of_accumulating_jokers_x_total_bet_amountChanged();
    }

signals:
    void counterChanged();
    void num_of_accumulating_jokers_x_total_bet_amountChanged();

private:
    DecimalAmount m_counter = DecimalAmount::null();
    DecimalAmount m_num_of_accumulating_jokers_x_total_bet_amount = DecimalAmount::null();
};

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
