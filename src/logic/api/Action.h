#pragma once

// A game's action in a feature: no fields of its own; games subclass it.

#include "logic/api/GameLogicRecord.h"

#include <QtQml/qqmlregistration.h>

class ActionBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit ActionBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }


signals:

private:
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
