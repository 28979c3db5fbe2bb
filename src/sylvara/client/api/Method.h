#pragma once

// The remote method of a game-server request.

#include "amf/NamedEnum.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

class Method : public NamedEnum
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Enumeration values are shared constants")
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

} // namespace sylvara::client
