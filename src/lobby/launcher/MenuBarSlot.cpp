/*
 * Decides whether a menu bar is wanted and answers by callback: ready on each call that finds it
 * not wanted, loaded only on the first that does.
 */
#include "MenuBarSlot.h"

#include "config/CasinoAppConfig.h"

void MenuBarSlot::tryCreate(CasinoAppConfig *profile, bool profileSettled, bool development, int pendingJackpots,
                            const std::function<void()> &ready, const std::function<void()> &loaded)
{
    if (!profileSettled || development)
        return;
    // Without a profile the bar counts as off.
    const QString state = profile ? profile->barState() : CasinoAppConfig::BAR_OFF;
    const bool wanted = CasinoAppConfig::isBarOn(state)
        || (CasinoAppConfig::isBarOnIfJackpot(state) && pendingJackpots > 0);
    if (!wanted) {
        if (ready)
            ready();
        return;
    }
    if (m_triedToCreate)
        return;
    m_triedToCreate = true;
    if (loaded)
        loaded();
}
