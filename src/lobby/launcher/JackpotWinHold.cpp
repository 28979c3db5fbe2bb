/*
 * Sorts jackpot pushes into updates for the feed and hits for a hook, and queues start-game
 * results whose handlers must wait for a clip. holdStartGame() appends to the queue and starts the
 * clip of a first entry; when that clip finishes, onWinClipFinished() takes the entry off, answers
 * it and starts the next. The queue and m_phase are shared by these steps, and once release() has
 * set Released no further clip starts.
 */
#include "JackpotWinHold.h"

#include "LauncherLogging.h"

#include "config/CasinoAppConfig.h"
#include "config/MvUrlUtils.h"
#include "lobby/jackpot/JackpotFeed.h"
#include "lobby/jackpot/WinClip.h"
#include "rpc/PlayerServiceEvent.h"
#include "sylvara/client/api/Jackpot.h"
#include "sylvara/client/websocket/SylvaraEvent.h"
#include "utils/Platform.h"

#include <QQuickItem>
#include <QUrl>

JackpotWinHold::JackpotWinHold(QObject *parent)
    : QObject(parent)
    , m_feed(new JackpotFeed(this))
{
}

JackpotWinHold::~JackpotWinHold() = default;

void JackpotWinHold::setBar(MenuBarHost *bar)
{
    m_feed->setBar(bar);
}

void JackpotWinHold::createWinClip(MovieEngine *engine, QQuickItem *group, const ResourceManager *resources)
{
    // A repeated call keeps the first clip. A null engine leaves m_winClip null, which
    // showJackpotWin() treats as a clip already finished.
    if (m_winClip || !engine)
        return;
    m_winClip = new WinClip(engine, this);
    m_winClip->setGroup(group);
    m_winClip->setResources(resources);
    connect(m_winClip, &WinClip::finished, this, &JackpotWinHold::onWinClipFinished);
}

bool JackpotWinHold::isJackpotHit(const QObject *action)
{
    return action && action->property("name").toString() == QLatin1String("HIT");
}

bool JackpotWinHold::isJackpotUpdate(const QObject *action)
{
    return action && action->property("name").toString() == QLatin1String("UPDATE");
}

bool JackpotWinHold::isWinShowing() const
{
    return m_winClip && m_winClip->isShowing();
}

void JackpotWinHold::onJackpotPush(SylvaraEvent &event, sylvara::client::Jackpot *jackpot)
{
    if (!jackpot)
        return;
    if (isJackpotUpdate(jackpot->action())) {
        // Kept for a bar still to come: the bar may be wanted now.
        if (m_feed->update(jackpot) && m_hooks.barWanted)
            m_hooks.barWanted();
    } else if (isJackpotHit(jackpot->action())) {
        if (m_hooks.deliverHit)
            m_hooks.deliverHit(event);
    }
}

void JackpotWinHold::setupJackpots()
{
    m_feed->replay();
}

void JackpotWinHold::holdStartGame(PlayerServiceEvent *event, sylvara::client::Jackpot *hit)
{
    // Kept past the service's dispatch, with the outcome it wraps.
    event->setParent(this);
    // The event is a guarded pointer, while the hit's values are stored in the entry, so a waiting
    // win does not need the hit object again. Both arguments are dereferenced and must not be
    // null.
    m_heldStartGames.append({event, hit->name(), hit->amount(), hit->currency()});
    // A size of 1 means no clip was pending, so this one starts. A second result makes it 2 and
    // waits for onWinClipFinished().
    if (m_heldStartGames.size() == 1)
        showNextJackpotWin();
}

void JackpotWinHold::showNextJackpotWin()
{
    if (m_heldStartGames.isEmpty() || m_phase == Phase::Released)
        return;
    const HeldStartGame &next = m_heldStartGames.constFirst();
    showJackpotWin(next.name, next.amount, next.currency);
}

void JackpotWinHold::showJackpotWin(const QString &name, const DecimalAmount &amount, const QString &currency)
{
    if (m_phase == Phase::Released)
        return;
    // The arguments may refer to the queue entry that onWinClipFinished() removes, so nothing may
    // read them after that call.
    if (!m_winClip) {
        onWinClipFinished(); // nothing to show it with: the game goes on at once
        return;
    }
    m_phase = Phase::ShowingWin;
    if (m_hooks.showGame)
        m_hooks.showGame(false);
    const QString path = WinClip::clipPath(
        m_profile ? m_profile->jackpotWinClip() : QStringLiteral("assets/jackpot-win.swf"), Platform::isIOS());
    m_winClip->show(QUrl(MvUrlUtils::makeResUrl(path)), name, amount, currency);
}

void JackpotWinHold::onWinClipFinished()
{
    if (m_heldStartGames.isEmpty())
        return;
    const HeldStartGame held = m_heldStartGames.takeFirst();
    // Read before the handler runs. If the handler of the last result holds a new one,
    // holdStartGame() starts that clip itself, and more is still false, so it is not started
    // twice.
    const bool more = !m_heldStartGames.isEmpty();
    // With two wins held, closing the first clip keeps the game hidden, and closing the second
    // shows it before its result is delivered.
    if (!more) {
        if (m_phase == Phase::ShowingWin)
            m_phase = Phase::Idle;
        if (m_hooks.showGame)
            m_hooks.showGame(true);
    }
    if (held.event) {
        // An exception must not skip the event's deletion or the next clip.
        try {
            if (held.event->gameResultHandler())
                held.event->callGameResultHandler(QVariant());
        } catch (const std::exception &error) {
            qCWarning(lcLauncher) << "the game's result handler failed:" << error.what();
        }
        held.event->deleteLater();
    }
    // The handler may have ended the session.
    if (more && m_phase != Phase::Released)
        showNextJackpotWin();
}

void JackpotWinHold::scaleWinClip(const QSizeF &host)
{
    if (m_winClip)
        m_winClip->rescale(host);
}

void JackpotWinHold::release()
{
    // Set first, so whatever the calls below set off finds the phase Released and starts no clip.
    m_phase = Phase::Released;
    m_feed->setBarImpossible(true);
    if (m_winClip)
        m_winClip->release();
    for (const HeldStartGame &held : std::as_const(m_heldStartGames)) {
        if (held.event)
            held.event->deleteLater();
    }
    m_heldStartGames.clear();
}
