#pragma once

#include "resources/DecryptEvents.h"

#include <QtQml/qqmlregistration.h>

// The decryptor's events keep their names in the launcher's QML module; the
// resources library they live in has no QML module of its own.
struct DecryptEventForeign
{
    Q_GADGET
    QML_FOREIGN(DecryptEvent)
    QML_NAMED_ELEMENT(DecryptEvent)
    QML_UNCREATABLE("Raised by the decryptor")
};

struct DecryptResultEventForeign
{
    Q_GADGET
    QML_FOREIGN(DecryptResultEvent)
    QML_NAMED_ELEMENT(DecryptResultEvent)
    QML_UNCREATABLE("Raised by the decryptor")
};

struct DecryptFaultEventForeign
{
    Q_GADGET
    QML_FOREIGN(DecryptFaultEvent)
    QML_NAMED_ELEMENT(DecryptFaultEvent)
    QML_UNCREATABLE("Raised by the decryptor")
};
