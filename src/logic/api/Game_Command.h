#pragma once

// One call of a recorded game, for playing it back: which call, when it was
// recorded (an AMF3 date, or none), its feature, its argument and its round.

#include "logic/api/CommandID.h"
#include "logic/api/FeatureID.h"
#include "amf/RecordTable.h"
#include "logic/api/GameLogicRecord.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

#define QL_GAME_COMMAND_FIELDS(X)                                  \
    X(RW, CommandID *, command_id, setCommand_id, nullptr, Typed)  \
    X(RW, QVariant, created, setCreated, {}, Date)                 \
    X(RW, FeatureID *, featureID, setFeatureID, nullptr, Typed)    \
    X(RW, QVariant, parameter, setParameter, {}, Typed)            \
    X(RW, qint32, round, setRound, 0, Typed)

class Game_CommandBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(Game_CommandBase, GameLogicRecord, QL_GAME_COMMAND_FIELDS)

public:
    explicit Game_CommandBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }
};

class Game_Command : public Game_CommandBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "logic.api.gamereplay.Game_Command")

public:
    Q_INVOKABLE explicit Game_Command(QObject *parent = nullptr)
        : Game_CommandBase(parent)
    {
    }
};
