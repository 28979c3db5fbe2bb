#include "BarEvent.h"
#include "BalanceResponseEvent.h"
#include "BarEvents.h"

#include <QQmlEngine>

BarEvent::BarEvent(const QString &type, bool bubbles, bool cancelable, QObject *parent)
    : Event(type, cancelable, parent)
    , m_bubbles(bubbles)
{
}

BarEvent *BarEvent::clone() const
{
    return new BarEvent(type(), m_bubbles, isCancelable());
}

BalanceResponseEvent::BalanceResponseEvent(const DecimalAmount &amount, const QString &currency, bool isOk,
                                           bool bubbles, bool cancelable, QObject *parent)
    : BarEvent(BALANCE_RESPONSE, bubbles, cancelable, parent)
    , m_amount(amount.isNull() ? DecimalAmount() : amount)
    , m_currency(currency)
    , m_isOk(isOk)
{
}

BalanceResponseEvent *BalanceResponseEvent::clone() const
{
    return new BalanceResponseEvent(m_amount, m_currency, m_isOk, bubbles(), isCancelable());
}

BarEvent *BarEvents::create(const QString &type, bool bubbles, bool cancelable) const
{
    // A command lives for its dispatch: it goes on the next turn of the loop,
    // or with this singleton (and so with the engine) if no turn comes.
    auto *event = new BarEvent(type, bubbles, cancelable, const_cast<BarEvents *>(this));
    QQmlEngine::setObjectOwnership(event, QQmlEngine::CppOwnership);
    event->deleteLater();
    return event;
}
