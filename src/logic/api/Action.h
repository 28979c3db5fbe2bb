#pragma once

// A game's action in a feature: no fields of its own; games subclass it.

#include "amf/RecordTable.h"
#include "logic/api/GameLogicRecord.h"

#include <QtQml/qqmlregistration.h>

#define QL_ACTION_FIELDS(X)

class ActionBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(ActionBase, GameLogicRecord, QL_ACTION_FIELDS)

public:
    explicit ActionBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }
};

class Action : public ActionBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.Action")

public:
    Q_INVOKABLE explicit Action(QObject *parent = nullptr)
        : ActionBase(parent)
    {
    }
};
