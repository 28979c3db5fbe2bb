#pragma once

// The answer to one feature step: the round and the feature after the step.

#include "logic/api/Feature_State.h"
#include "logic/api/GameLogicRecord.h"
#include "logic/api/Game_History_Item.h"

#include <QtQml/qqmlregistration.h>

class FeatureStateWrapperBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(Game_History_Item *historyItem READ historyItem WRITE setHistoryItem NOTIFY historyItemChanged)
    Q_PROPERTY(Feature_State *state READ state WRITE setState NOTIFY stateChanged)

public:
    explicit FeatureStateWrapperBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }

    Game_History_Item *historyItem() const { return m_historyItem; }
    void setHistoryItem(Game_History_Item *value)
    {
        if (sameFieldValue(m_historyItem, value))
            return;
        m_historyItem = value;
        emit historyItemChanged();
    }
    Feature_State *state() const { return m_state; }
    void setState(Feature_State *value)
    {
        if (sameFieldValue(m_state, value))
            return;
        m_state = value;
        emit stateChanged();
    }

signals:
    void historyItemChanged();
    void stateChanged();

private:
    Game_History_Item *m_historyItem = nullptr;
    Feature_State *m_state = nullptr;
};

class FeatureStateWrapper : public FeatureStateWrapperBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.FeatureStateWrapper")

public:
    Q_INVOKABLE explicit FeatureStateWrapper(QObject *parent = nullptr)
        : FeatureStateWrapperBase(parent)
    {
    }
};
