#pragma once

// How far a feature has got.

#include "logic/api/EnumBase.h"

#include <QtQml/qqmlregistration.h>

class Feature_Status : public EnumBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Enumeration values are shared constants")
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.Feature_Status")
    QL_ENUM_BASE(Feature_Status)

    static Feature_Status *const NOT_STARTED;
    static Feature_Status *const IN_PROGRESS;
    static Feature_Status *const FINISHED;
    static Feature_Status *const POSTPONED;
};
