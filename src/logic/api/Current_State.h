#pragma once

// A feature's current state as the game defines it: the reel strips after a
// change of bet, in use, and next. Games subclass it.

#include "amf/RecordTable.h"
#include "logic/api/GameLogicRecord.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

#define QL_CURRENT_STATE_FIELDS(X)                                         \
    X(RW, QVariant, strips_changed_bet, setStrips_changed_bet, {}, Array)  \
    X(RW, QVariant, strips_current, setStrips_current, {}, Array)          \
    X(RW, QVariant, strips_next, setStrips_next, {}, Array)

class Current_StateBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(Current_StateBase, GameLogicRecord, QL_CURRENT_STATE_FIELDS)

public:
    explicit Current_StateBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }
};

class Current_State : public Current_StateBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.Current_State")

public:
    Q_INVOKABLE explicit Current_State(QObject *parent = nullptr)
        : Current_StateBase(parent)
    {
    }

    // Whether the feature's state is its last; games override. Script-facing:
    // the error of a bare Current_State goes to the calling script.
    Q_INVOKABLE bool Is_Final_Current_State() const;
    // The same in C++: RecordError "Should be overridden" unless overridden.
    virtual bool isFinalCurrentState() const;
};
