#pragma once

// Which call a replay command repeats; NO_COMMAND: there is none.

#include "logic/api/EnumBase.h"

#include "amf/EnumConstants.h"

#include <QtQml/qqmlregistration.h>

class CommandID : public EnumBase
{
    Q_OBJECT
    // Scripts reach the constants through the singleton of the same name below.
    QML_ANONYMOUS
    Q_CLASSINFO("amfAlias", "logic.api.gamereplay.CommandID")
    QL_ENUM_BASE(CommandID)

    static CommandID *const START_GAME;
    static CommandID *const END_GAME;
    static CommandID *const START_FEATURE;
    static CommandID *const END_FEATURE;
    static CommandID *const STEP_FEATURE;
    static CommandID *const NO_COMMAND;
};

// `CommandID.NAME` and the look-ups by name, for scripts.
class CommandIDConstants : public EnumConstants
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CommandID)
    QML_SINGLETON

public:
    CommandIDConstants() : EnumConstants(this, CommandID::declaredConstants(), &CommandID::staticMetaObject) {}
};

