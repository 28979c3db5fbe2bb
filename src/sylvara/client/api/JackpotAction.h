#pragma once

// What a jackpot message says: its amount changed (UPDATE) or it was won (HIT).

#include "amf/NamedEnum.h"

#include "amf/EnumConstants.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

class JackpotAction : public NamedEnum
{
    Q_OBJECT
    // Scripts reach the constants through the singleton of the same name below.
    QML_ANONYMOUS
    Q_CLASSINFO("amfAlias", "sylvara.client.JackpotAction")
    QL_NAMED_ENUM(JackpotAction)

    static JackpotAction *const UPDATE;
    static JackpotAction *const HIT;
};

// `JackpotAction.NAME` and the look-ups by name, for scripts.
class JackpotActionConstants : public EnumConstants
{
    Q_OBJECT
    QML_NAMED_ELEMENT(JackpotAction)
    QML_SINGLETON

public:
    JackpotActionConstants() : EnumConstants(this, JackpotAction::declaredConstants(), &JackpotAction::staticMetaObject) {}
};

} // namespace sylvara::client
