/*
 * Records where one feature of a round stands: which feature it is, its status, its last step, and
 * its current state beside the previous one. FeatureStateWrapper carries one of these as its
 * state, and Game_History_Item::creditWin() adds up current_win over a list of them.
 */
#pragma once

// The state of one feature of a round; current_win is its win so far in credits.

#include "logic/api/Current_State.h"
#include "logic/api/FeatureID.h"
#include "logic/api/Feature_Status.h"
#include "logic/api/Feature_Step.h"
#include "amf/RecordTable.h"
#include "logic/api/GameLogicRecord.h"
#include "logic/api/Init_Parameters.h"

#include <QtNumeric>
#include <QtQml/qqmlregistration.h>

// NaN keeps a missing win apart from a win of 0, and it spreads: wins of 5 and NaN sum to NaN in
// creditWin(), and winAmount() then raises a RecordError. The field id is a plain number of this
// record, separate from feature_id->id().
#define QL_FEATURE_STATE_FIELDS(X)                                                     \
    X(RW, Current_State *, current_state, setCurrent_state, nullptr, Typed)            \
    X(RW, double, current_win, setCurrent_win, qQNaN(), Typed)                         \
    X(RW, FeatureID *, feature_id, setFeature_id, nullptr, Typed)                      \
    X(RW, qint32, id, setId, 0, Typed)                                                 \
    X(RW, Init_Parameters *, init_parameters, setInit_parameters, nullptr, Typed)      \
    X(RW, Feature_Step *, last_step, setLast_step, nullptr, Typed)                     \
    X(RW, double, parent_index, setParent_index, qQNaN(), Typed)                       \
    X(RW, Current_State *, prev_current_state, setPrev_current_state, nullptr, Typed)  \
    X(RW, Feature_Status *, status, setStatus, nullptr, Typed)

class Feature_StateBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(Feature_StateBase, GameLogicRecord, QL_FEATURE_STATE_FIELDS)

public:
    explicit Feature_StateBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }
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
