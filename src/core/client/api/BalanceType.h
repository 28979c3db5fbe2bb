#pragma once

// The kind of balance the launch channel reports or is asked for.

#include "amf/NamedEnum.h"

#include <QtQml/qqmlregistration.h>

namespace core::client::api {

class BalanceType : public NamedEnum
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Enumeration values are shared constants")
    Q_CLASSINFO("amfAlias", "core.client.api.BalanceType")
    QL_NAMED_ENUM(BalanceType)

    static BalanceType *const GAME;
    static BalanceType *const ACCOUNT;
};

} // namespace core::client::api
