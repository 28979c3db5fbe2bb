#pragma once

// The server's reaction to an action: no fields of its own; games subclass it.

#include "amf/RecordTable.h"
#include "logic/api/GameLogicRecord.h"

#include <QtQml/qqmlregistration.h>

#define QL_REACTION_FIELDS(X)

class ReactionBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(ReactionBase, GameLogicRecord, QL_REACTION_FIELDS)

public:
    explicit ReactionBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }
};

class Reaction : public ReactionBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.Reaction")

public:
    Q_INVOKABLE explicit Reaction(QObject *parent = nullptr)
        : ReactionBase(parent)
    {
    }

    // The win that the reaction brings; games override. Script-facing: the
    // error of a bare Reaction goes to the calling script.
    Q_INVOKABLE double Get_Win() const;
    // The same in C++: RecordError "Should be overridden" unless overridden.
    virtual double win() const;
};
