/*
 * Bundles a round's summary with the state of one feature, so that a single record carries both.
 * The base class gets its fields from the table, and the derived class adds the QML type and the
 * wire alias.
 */
#pragma once

// The answer to one feature step: the round and the feature after the step.

#include "logic/api/Feature_State.h"
#include "amf/RecordTable.h"
#include "logic/api/GameLogicRecord.h"
#include "logic/api/Game_History_Item.h"

#include <QtQml/qqmlregistration.h>

// Both fields default to nullptr, so check each before following it, for example before reading
// state()->current_win().
#define QL_FEATURE_STATE_WRAPPER_FIELDS(X)                                     \
    X(RW, Game_History_Item *, historyItem, setHistoryItem, nullptr, Typed)  \
    X(RW, Feature_State *, state, setState, nullptr, Typed)

class FeatureStateWrapperBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(FeatureStateWrapperBase, GameLogicRecord, QL_FEATURE_STATE_WRAPPER_FIELDS)

public:
    explicit FeatureStateWrapperBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }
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
