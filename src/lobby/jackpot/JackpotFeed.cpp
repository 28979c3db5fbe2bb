#include "JackpotFeed.h"

#include "JackpotCents.h"

#include "lobby/menubar/MenuBarHost.h"

namespace {

// Far more than any lobby shows; a server flooding updates before the bar
// is set up cannot grow the list without bound.
constexpr int kMaxPending = 1000;

} // namespace

JackpotFeed::JackpotFeed(QObject *parent)
    : QObject(parent)
{
}

void JackpotFeed::setBarImpossible(bool impossible)
{
    m_barImpossible = impossible;
    if (impossible)
        m_pending.clear();
}

bool JackpotFeed::update(const QObject *jackpot)
{
    if (!jackpot)
        return false;
    Update update;
    update.id = jackpot->property("id").toDouble();
    update.name = jackpot->property("name").toString();
    update.cents = jackpot::amountToCents(jackpot->property("amount").value<DecimalAmount>());
    if (m_bar && m_bar->isSetUp()) {
        send(update);
        return false;
    }
    if (m_barImpossible)
        return false;
    if (m_pending.size() >= kMaxPending)
        m_pending.removeFirst();
    m_pending << update;
    return true;
}

void JackpotFeed::replay()
{
    // The list stays: it still answers the creation rule's question.
    for (const Update &update : std::as_const(m_pending))
        send(update);
}

void JackpotFeed::send(const Update &update) const
{
    QObject *bar = m_bar ? m_bar->menuBarObj() : nullptr;
    if (!bar || bar->metaObject()->indexOfMethod("setJackpot(QVariant,QVariant,QVariant,QVariant)") < 0)
        return;
    QMetaObject::invokeMethod(bar, "setJackpot", Q_ARG(QVariant, update.id), Q_ARG(QVariant, update.name),
                              Q_ARG(QVariant, update.cents), Q_ARG(QVariant, true));
}
