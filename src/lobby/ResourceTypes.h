#pragma once

#include "resources/DecryptEvents.h"
#include "resources/GameResourceLoaderBase.h"
#include "resources/GameResourceLoaderEvent.h"
#include "resources/ResourceLoadedEvent.h"

#include <QtQml/qqmlregistration.h>

// The resource loaders and their events keep their names in the launcher's
// QML module; the resources library they live in has no QML module of its own.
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

struct GameResourceLoaderBaseForeign
{
    Q_GADGET
    QML_FOREIGN(GameResourceLoaderBase)
    QML_NAMED_ELEMENT(GameResourceLoaderBase)
    QML_UNCREATABLE("Made by the launcher")
};

struct GameResourceLoaderEventForeign
{
    Q_GADGET
    QML_FOREIGN(GameResourceLoaderEvent)
    QML_NAMED_ELEMENT(GameResourceLoaderEvent)
    QML_UNCREATABLE("Raised by the game resource loader")
};

struct ResourceLoadedEventForeign
{
    Q_GADGET
    QML_FOREIGN(ResourceLoadedEvent)
    QML_NAMED_ELEMENT(ResourceLoadedEvent)
    QML_UNCREATABLE("Raised by the caching loader")
};
