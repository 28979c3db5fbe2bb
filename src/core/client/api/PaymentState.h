#pragma once

// Whether a launch-channel payment went through.

#include "amf/NamedEnum.h"

#include <QtQml/qqmlregistration.h>

namespace core::client::api {

class PaymentState : public NamedEnum
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Enumeration values are shared constants")
    Q_CLASSINFO("amfAlias", "core.client.api.PaymentState")
    QL_NAMED_ENUM(PaymentState)

    static PaymentState *const SUCCESS;
    static PaymentState *const FAIL;
};

} // namespace core::client::api
