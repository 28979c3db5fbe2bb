#pragma once

// The server's reaction to an action: no fields of its own; games subclass it.

#include "logic/api/GameLogicRecord.h"

#include <QtQml/qqmlregistration.h>

class ReactionBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ReactionBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }


signals:

private:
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
