#pragma once

// The state of one feature of a round; current_win is its win so far in credits.

#include "logic/api/Current_State.h"
#include "logic/api/FeatureID.h"
#include "logic/api/Feature_Status.h"
#include "logic/api/Feature_Step.h"
#include "logic/api/GameLogicRecord.h"
#include "logic/api/Init_Parameters.h"

#include <QtNumeric>
#include <QtQml/qqmlregistration.h>

class Feature_StateBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(Current_State *current_state READ current_state WRITE setCurrent_state NOTIFY current_stateChanged)
    Q_PROPERTY(double current_win READ current_win WRITE setCurrent_win NOTIFY current_winChanged)
    Q_PROPERTY(FeatureID *feature_id READ feature_id WRITE setFeature_id NOTIFY feature_idChanged)
    Q_PROPERTY(qint32 id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(Init_Parameters *init_parameters READ init_parameters WRITE setInit_parameters NOTIFY init_parametersChanged)
    Q_PROPERTY(Feature_Step *last_step READ last_step WRITE setLast_step NOTIFY last_stepChanged)
    Q_PROPERTY(double parent_index READ parent_index WRITE setParent_index NOTIFY parent_indexChanged)
    Q_PROPERTY(Current_State *prev_current_state READ prev_current_state WRITE setPrev_current_state NOTIFY prev_current_stateChanged)
    Q_PROPERTY(Feature_Status *status READ status WRITE setStatus NOTIFY statusChanged)

public:
    explicit Feature_StateBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }

    Current_State *current_state() const { return m_current_state; }
    void setCurrent_state(Current_State *value)
    {
        if (sameFieldValue(m_current_state, value))
            return;
        m_current_state = value;
        emit current_stateChanged();
    }
    double current_win() const { return m_current_win; }
    void setCurrent_win(double value)
    {
        if (sameFieldValue(m_current_win, value))
            return;
        m_current_win = value;
        emit current_winChanged();
    }
    FeatureID *feature_id() const { return m_feature_id; }
    void setFeature_id(FeatureID *value)
    {
        if (sameFieldValue(m_feature_id, value))
            return;
        m_feature_id = value;
        emit feature_idChanged();
    }
    qint32 id() const { return m_id; }
    void setId(qint32 value)
    {
        if (sameFieldValue(m_id, value))
            return;
        m_id = value;
        emit idChanged();
    }
    Init_Parameters *init_parameters() const { return m_init_parameters; }
    void setInit_parameters(Init_Parameters *value)
    {
        if (sameFieldValue(m_init_parameters, value))
            return;
        m_init_parameters = value;
        emit init_parametersChanged();
    }
    Feature_Step *last_step() const { return m_last_step; }
    void setLast_step(Feature_Step *value)
    {
        if (sameFieldValue(m_last_step, value))
            return;
        m_last_step = value;
        emit last_stepChanged();
    }
    double parent_index() const { return m_parent_index; }
    void setParent_index(double value)
    {
        if (sameFieldValue(m_parent_index, value))
            return;
        m_parent_index = value;
        emit parent_indexChanged();
    }
    Current_State *prev_current_state() const { return m_prev_current_state; }
    void setPrev_current_state(Current_State *value)
    {
        if (sameFieldValue(m_prev_current_state, value))
            return;
        m_prev_current_state = value;
        emit prev_current_stateChanged();
    }
    Feature_Status *status() const { return m_status; }
    void setStatus(Feature_Status *value)
    {
        if (sameFieldValue(m_status, value))
            return;
        m_status = value;
        emit statusChanged();
    }

signals:
    void current_stateChanged();
    void current_winChanged();
    void feature_idChanged();
    void idChanged();
    void init_parametersChanged();
    void last_stepChanged();
    void parent_indexChanged();
    void prev_current_stateChanged();
    void statusChanged();

private:
    Current_State *m_current_state = nullptr;
    double m_current_win = qQNaN();
    FeatureID *m_feature_id = nullptr;
    qint32 m_id = 0;
    Init_Parameters *m_init_parameters = nullptr;
    Feature_Step *m_last_step = nullptr;
    double m_parent_index = qQNaN();
    Current_State *m_prev_current_state = nullptr;
    Feature_Status *m_status = nullptr;
};

class Feature_State : public Feature_StateBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.Feature_State")

public:
    Q_INVOKABLE explicit Feature_State(QObject *parent = nullptr)
        : Feature_StateBase(parent)
    {
    }
};
