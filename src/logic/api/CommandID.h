#pragma once

// Which call a replay command repeats; NO_COMMAND: there is none.

#include "logic/api/EnumBase.h"

#include <QtQml/qqmlregistration.h>

class CommandID : public EnumBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Enumeration values are shared constants")
    Q_CLASSINFO("amfAlias", "logic.api.gamereplay.CommandID")
    QL_ENUM_BASE(CommandID)

    static CommandID *const START_GAME;
    static CommandID *const END_GAME;
    static CommandID *const START_FEATURE;
    static CommandID *const END_FEATURE;
    static CommandID *const STEP_FEATURE;
    static CommandID *const NO_COMMAND;
};
