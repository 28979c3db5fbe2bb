#include "Launcher.h"

#include "utils/LauncherParams.h"

Launcher::Launcher(QQuickItem *parent)
    : QQuickItem(parent)
    , m_events(new EventDispatcher(this))
{
}

Launcher::~Launcher() = default;

void Launcher::start(LauncherParams *params)
{
    m_appParams = params;
    emit appParamsChanged();
}

void Launcher::closeGame()
{
    Event request(GAME_CLOSE_REQUEST);
    m_events->dispatchEvent(request);
}
