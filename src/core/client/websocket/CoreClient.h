#pragma once

#include "platform/EventDispatcher.h"

#include <QList>

namespace core::client::api {
class BalanceType;
}

// The channel to the core launch service: bare records in both directions,
// no calls and no replies; what the service pushes arrives as CoreEvents.
class CoreClient : public EventDispatcher
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Built by the launch negotiation")

public:
    using EventDispatcher::EventDispatcher;

    // Asks for the balances of these kinds, in order.
    virtual void balance(const QList<core::client::api::BalanceType *> &types) = 0;
    Q_INVOKABLE virtual void postClientInfo(QObject *info) = 0;
    Q_INVOKABLE virtual void open() = 0;
    Q_INVOKABLE virtual void close() = 0;
};
