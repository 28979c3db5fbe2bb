#pragma once

// What a jackpot message says: its amount changed (UPDATE) or it was won (HIT).

#include "amf/NamedEnum.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

class JackpotAction : public NamedEnum
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Enumeration values are shared constants")
    Q_CLASSINFO("amfAlias", "sylvara.client.JackpotAction")
    QL_NAMED_ENUM(JackpotAction)

    static JackpotAction *const UPDATE;
    static JackpotAction *const HIT;
};

} // namespace sylvara::client
