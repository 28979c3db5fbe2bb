/*
 * Gives Feature_State a common type for its init_parameters field, so that the field can point to
 * a game's own subclass.
 */
#pragma once

// A feature's initial parameters: no fields of its own; games subclass it.

#include "amf/RecordTable.h"
#include "logic/api/GameLogicRecord.h"

#include <QtQml/qqmlregistration.h>

// The table is empty but still needed, because QL_RECORD_FIELDS takes one. A subclass with fields
// brings its own table.
#define QL_INIT_PARAMETERS_FIELDS(X)

class Init_ParametersBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(Init_ParametersBase, GameLogicRecord, QL_INIT_PARAMETERS_FIELDS)

public:
    explicit Init_ParametersBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }
};

class Init_Parameters : public Init_ParametersBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.Init_Parameters")

public:
    Q_INVOKABLE explicit Init_Parameters(QObject *parent = nullptr)
        : Init_ParametersBase(parent)
    {
    }
};
