#pragma once

// The remote method of a game-server request.

#include "amf/NamedEnum.h"

#include "amf/EnumConstants.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

class Method : public NamedEnum
{
    Q_OBJECT
    // Scripts reach the constants through the singleton of the same name below.
    QML_ANONYMOUS
    Q_CLASSINFO("amfAlias", "sylvara.client.Method")
    QL_NAMED_ENUM(Method)

    static Method *const CLIENT_INFO;
    static Method *const GET_BALANCE;
    static Method *const GET_PAYTABLE_INFO;
    static Method *const GET_DYNAMIC_HELP_INFO;
    static Method *const GET_LAST_GAME;
    static Method *const GET_NEXT_COMMAND;
    static Method *const START_GAME;
    static Method *const END_GAME;
    static Method *const START_FEATURE;
    static Method *const STEP_FEATURE;
    static Method *const END_FEATURE;
};

// `Method.NAME` and the look-ups by name, for scripts.
class MethodConstants : public EnumConstants
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Method)
    QML_SINGLETON

public:
    MethodConstants() : EnumConstants(this, Method::declaredConstants(), &Method::staticMetaObject) {}
};

} // namespace sylvara::client
