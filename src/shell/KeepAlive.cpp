/*
 * Points the shared lobby service at the launch's server with its cookies, then pings through a
 * single-shot timer that each answer re-arms, so the next wait is counted from the answer and
 * pings do not pile up on a slow server.
 */
#include "KeepAlive.h"

#include "LaunchValues.h"

#include "http/LobbyService.h"
#include "platform/Scheduler.h"
#include "utils/LaunchKeys.h"
#include "utils/LauncherParams.h"

#include <QPointer>

void KeepAlive::startKeepAlive(LauncherParams *params)
{
    if (!params || !params->contains(LaunchKeys::Cookies) || m_timer)
        return;
    LobbyService &lobby = LobbyService::casinoService2();
    lobby.setRootUrl(LaunchValues::text(*params, LaunchKeys::ServerUrl));
    lobby.setPersistentHeaders({{QStringLiteral("Cookie"), LaunchValues::text(*params, LaunchKeys::Cookies)}});
    m_timer = Scheduler::current().createTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(KeepAliveIntervalMs);
    connect(m_timer, &SchedulerTimer::timeout, this, &KeepAlive::sendPing);
    m_timer->start();
}

void KeepAlive::sendPing()
{
    // The answer can arrive after this object is deleted; the guarded pointer is null then and the
    // callback does nothing.
    QPointer<KeepAlive> self(this);
    // Success or failure, the next ping follows.
    LobbyService::casinoService2().ping([self](const HttpResponse &) {
        if (self && self->m_timer)
            self->m_timer->start();
    });
}
