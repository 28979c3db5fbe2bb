#pragma once

// One step of a feature: what the game did and what the server answered.

#include "logic/api/Action.h"
#include "logic/api/GameLogicRecord.h"
#include "logic/api/Reaction.h"

#include <QtQml/qqmlregistration.h>

class Feature_StepBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(Action *action READ action WRITE setAction NOTIFY actionChanged)
    Q_PROPERTY(Reaction *reaction READ reaction WRITE setReaction NOTIFY reactionChanged)

public:
    explicit Feature_StepBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }

    Action *action() const { return m_action; }
    void setAction(Action *value)
    {
        if (sameFieldValue(m_action, value))
            return;
        m_action = value;
        emit actionChanged();
    }
    Reaction *reaction() const { return m_reaction; }
    void setReaction(Reaction *value)
    {
        if (sameFieldValue(m_reaction, value))
            return;
        m_reaction = value;
        emit reactionChanged();
    }

signals:
    void actionChanged();
    void reactionChanged();

private:
    Action *m_action = nullptr;
    Reaction *m_reaction = nullptr;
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
