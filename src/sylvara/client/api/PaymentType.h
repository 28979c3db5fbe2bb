#pragma once

// The direction of a payment on the player's account.

#include "amf/NamedEnum.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

class PaymentType : public NamedEnum
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Enumeration values are shared constants")
    Q_CLASSINFO("amfAlias", "sylvara.client.PaymentType")
    QL_NAMED_ENUM(PaymentType)

    static PaymentType *const DEPOSIT;
    static PaymentType *const WITHDRAW;
};

} // namespace sylvara::client
