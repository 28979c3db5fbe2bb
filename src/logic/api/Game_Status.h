#pragma once

// How far a round has got.

#include "logic/api/EnumBase.h"

#include <QtQml/qqmlregistration.h>

class Game_Status : public EnumBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Enumeration values are shared constants")
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.Game_Status")
    QL_ENUM_BASE(Game_Status)

    static Game_Status *const NOT_STARTED;
    static Game_Status *const IN_PROGRESS;
    static Game_Status *const FINISHED;
};
