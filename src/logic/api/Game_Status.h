#pragma once

// How far a round has got.

#include "logic/api/EnumBase.h"

#include "amf/EnumConstants.h"

#include <QtQml/qqmlregistration.h>

class Game_Status : public EnumBase
{
    Q_OBJECT
    // Scripts reach the constants through the singleton of the same name below.
    QML_ANONYMOUS
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.Game_Status")
    QL_ENUM_BASE(Game_Status)

    static Game_Status *const NOT_STARTED;
    static Game_Status *const IN_PROGRESS;
    static Game_Status *const FINISHED;
};

// `Game_Status.NAME` and the look-ups by name, for scripts.
class Game_StatusConstants : public EnumConstants
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Game_Status)
    QML_SINGLETON

public:
    Game_StatusConstants() : EnumConstants(this, Game_Status::declaredConstants(), &Game_Status::staticMetaObject) {}
};

