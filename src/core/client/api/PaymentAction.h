#pragma once

// The direction of a launch-channel payment.

#include "amf/NamedEnum.h"

#include "amf/EnumConstants.h"

#include <QtQml/qqmlregistration.h>

namespace core::client::api {

class PaymentAction : public NamedEnum
{
    Q_OBJECT
    // Scripts reach the constants through the singleton of the same name below.
    QML_ANONYMOUS
    Q_CLASSINFO("amfAlias", "core.client.api.PaymentAction")
    QL_NAMED_ENUM(PaymentAction)

    static PaymentAction *const DEPOSIT;
    static PaymentAction *const WITHDRAW;
};

// `PaymentAction.NAME` and the look-ups by name, for scripts.
class PaymentActionConstants : public EnumConstants
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PaymentAction)
    QML_SINGLETON

public:
    PaymentActionConstants() : EnumConstants(this, PaymentAction::declaredConstants(), &PaymentAction::staticMetaObject) {}
};

} // namespace core::client::api
