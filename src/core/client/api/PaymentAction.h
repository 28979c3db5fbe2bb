#pragma once

// The direction of a launch-channel payment.

#include "amf/NamedEnum.h"

#include <QtQml/qqmlregistration.h>

namespace core::client::api {

class PaymentAction : public NamedEnum
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Enumeration values are shared constants")
    Q_CLASSINFO("amfAlias", "core.client.api.PaymentAction")
    QL_NAMED_ENUM(PaymentAction)

    static PaymentAction *const DEPOSIT;
    static PaymentAction *const WITHDRAW;
};

} // namespace core::client::api
