#pragma once

// Whether a launch-channel payment went through.

#include "amf/NamedEnum.h"

#include "amf/EnumConstants.h"

#include <QtQml/qqmlregistration.h>

namespace core::client::api {

class PaymentState : public NamedEnum
{
    Q_OBJECT
    // Scripts reach the constants through the singleton of the same name below.
    QML_ANONYMOUS
    Q_CLASSINFO("amfAlias", "core.client.api.PaymentState")
    QL_NAMED_ENUM(PaymentState)

    static PaymentState *const SUCCESS;
    static PaymentState *const FAIL;
};

// `PaymentState.NAME` and the look-ups by name, for scripts.
class PaymentStateConstants : public EnumConstants
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PaymentState)
    QML_SINGLETON

public:
    PaymentStateConstants() : EnumConstants(this, PaymentState::declaredConstants(), &PaymentState::staticMetaObject) {}
};

} // namespace core::client::api
