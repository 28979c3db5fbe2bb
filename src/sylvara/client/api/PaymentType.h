#pragma once

// The direction of a payment on the player's account.

#include "amf/NamedEnum.h"

#include "amf/EnumConstants.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

class PaymentType : public NamedEnum
{
    Q_OBJECT
    // Scripts reach the constants through the singleton of the same name below.
    QML_ANONYMOUS
    Q_CLASSINFO("amfAlias", "sylvara.client.PaymentType")
    QL_NAMED_ENUM(PaymentType)

    static PaymentType *const DEPOSIT;
    static PaymentType *const WITHDRAW;
};

// `PaymentType.NAME` and the look-ups by name, for scripts.
class PaymentTypeConstants : public EnumConstants
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PaymentType)
    QML_SINGLETON

public:
    PaymentTypeConstants() : EnumConstants(this, PaymentType::declaredConstants(), &PaymentType::staticMetaObject) {}
};

} // namespace sylvara::client
