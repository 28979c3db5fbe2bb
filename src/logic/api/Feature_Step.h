/*
 * Ties an action to the reaction that followed it, as two object fields of one record.
 * Feature_State keeps such a record as its last_step.
 */
#pragma once

// One step of a feature: what the game did and what the server answered.

#include "logic/api/Action.h"
#include "amf/RecordTable.h"
#include "logic/api/GameLogicRecord.h"
#include "logic/api/Reaction.h"

#include <QtQml/qqmlregistration.h>

// Either field may be nullptr. Check reaction before asking for its win, and expect a RecordError
// from win() on a plain Reaction.
#define QL_FEATURE_STEP_FIELDS(X)                             \
    X(RW, Action *, action, setAction, nullptr, Typed)        \
    X(RW, Reaction *, reaction, setReaction, nullptr, Typed)

class Feature_StepBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(Feature_StepBase, GameLogicRecord, QL_FEATURE_STEP_FIELDS)

public:
    explicit Feature_StepBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }
};

class Feature_Step : public Feature_StepBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.Feature_Step")

public:
    Q_INVOKABLE explicit Feature_Step(QObject *parent = nullptr)
        : Feature_StepBase(parent)
    {
    }
};
