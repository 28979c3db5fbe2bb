#pragma once

// How far a feature has got.

#include "logic/api/EnumBase.h"

#include "amf/EnumConstants.h"

#include <QtQml/qqmlregistration.h>

class Feature_Status : public EnumBase
{
    Q_OBJECT
    // Scripts reach the constants through the singleton of the same name below.
    QML_ANONYMOUS
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.Feature_Status")
    QL_ENUM_BASE(Feature_Status)

    static Feature_Status *const NOT_STARTED;
    static Feature_Status *const IN_PROGRESS;
    static Feature_Status *const FINISHED;
    static Feature_Status *const POSTPONED;
};

// `Feature_Status.NAME` and the look-ups by name, for scripts.
class Feature_StatusConstants : public EnumConstants
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Feature_Status)
    QML_SINGLETON

public:
    Feature_StatusConstants() : EnumConstants(this, Feature_Status::declaredConstants(), &Feature_Status::staticMetaObject) {}
};

