#pragma once

// The kind of balance the launch channel reports or is asked for.

#include "amf/NamedEnum.h"

#include "amf/EnumConstants.h"

#include <QtQml/qqmlregistration.h>

namespace core::client::api {

class BalanceType : public NamedEnum
{
    Q_OBJECT
    // Scripts reach the constants through the singleton of the same name below.
    QML_ANONYMOUS
    Q_CLASSINFO("amfAlias", "core.client.api.BalanceType")
    QL_NAMED_ENUM(BalanceType)

    static BalanceType *const GAME;
    static BalanceType *const ACCOUNT;
};

// `BalanceType.NAME` and the look-ups by name, for scripts.
class BalanceTypeConstants : public EnumConstants
{
    Q_OBJECT
    QML_NAMED_ELEMENT(BalanceType)
    QML_SINGLETON

public:
    BalanceTypeConstants() : EnumConstants(this, BalanceType::declaredConstants(), &BalanceType::staticMetaObject) {}
};

} // namespace core::client::api
