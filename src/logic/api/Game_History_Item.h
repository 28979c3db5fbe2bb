#pragma once

// The summary of one round: its bet, its feature states (a list collection of
// Feature_State), the game's state, how far it has got and its win limit.

#include "amf/ArrayCollection.h"
#include "amf/DecimalAmount.h"
#include "logic/api/Betting_Parameters.h"
#include "logic/api/GameLogicRecord.h"
#include "logic/api/Game_Current_State.h"
#include "logic/api/Game_Status.h"

#include <QtQml/qqmlregistration.h>

class Game_History_ItemBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(Betting_Parameters *betting_param READ betting_param WRITE setBetting_param NOTIFY betting_paramChanged)
    Q_PROPERTY(ArrayCollection *features READ features WRITE setFeatures NOTIFY featuresChanged)
    Q_PROPERTY(Game_Current_State *game_current_state READ game_current_state WRITE setGame_current_state NOTIFY game_current_stateChanged)
    Q_PROPERTY(Game_Status *status READ status WRITE setStatus NOTIFY statusChanged)
    Q_PROPERTY(DecimalAmount winLimit READ winLimit WRITE setWinLimit NOTIFY winLimitChanged)

public:
    explicit Game_History_ItemBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }

    Betting_Parameters *betting_param() const { return m_betting_param; }
    void setBetting_param(Betting_Parameters *value)
    {
        if (sameFieldValue(m_betting_param, value))
            return;
        m_betting_param = value;
        emit betting_paramChanged();
    }
    ArrayCollection *features() const { return m_features; }
    void setFeatures(ArrayCollection *value)
    {
        if (sameFieldValue(m_features, value))
            return;
        m_features = value;
        emit featuresChanged();
    }
    Game_Current_State *game_current_state() const { return m_game_current_state; }
    void setGame_current_state(Game_Current_State *value)
    {
        if (sameFieldValue(m_game_current_state, value))
            return;
        m_game_current_state = value;
        emit game_current_stateChanged();
    }
    Game_Status *status() const { return m_status; }
    void setStatus(Game_Status *value)
    {
        if (sameFieldValue(m_status, value))
            return;
        m_status = value;
        emit statusChanged();
    }
    DecimalAmount winLimit() const { return m_winLimit; }
    void setWinLimit(const DecimalAmount &value)
    {
        if (sameFieldValue(m_winLimit, value))
            return;
        m_winLimit = value;
        emit winLimitChanged();
    }

signals:
    void betting_paramChanged();
    void featuresChanged();
    void game_current_stateChanged();
    void statusChanged();
    void winLimitChanged();

private:
    Betting_Parameters *m_betting_param = nullptr;
    ArrayCollection *m_features = nullptr;
    Game_Current_State *m_game_current_state = nullptr;
    Game_Status *m_status = nullptr;
    DecimalAmount m_winLimit = DecimalAmount::null();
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
