#include "GameContainer.h"

#include "config/CasinoAppConfig.h"
#include "controls/media/ActiveContent.h"
#include "lobby/GameConfig.h"
#include "lobby/GameResourceLoaderBase.h"

GameContainer::GameContainer(GameResourceLoaderBase *loader, const BinaryLoaderFactory &loaderClass,
                             CasinoAppConfig *profile, GameConfig *gameSettings, QQuickItem *parent)
    : QQuickItem(parent), m_events(new EventDispatcher(this)), m_profile(profile), m_gameSettings(gameSettings)
{
    if (loaderClass)
        ActiveContent::setLoaderClass(loaderClass);
    if (loader)
        setLoader(loader);
}

GameContainer::~GameContainer() = default;

void GameContainer::setLoader(GameResourceLoaderBase *loader) { m_loader = loader; }

void GameContainer::setIsReadyForScale(bool ready)
{
    if (m_readyForScale == ready)
        return;
    m_readyForScale = ready;
    Q_EMIT scaleModeChanged();
}

void GameContainer::setIsStretch(bool stretch)
{
    if (m_stretch == stretch)
        return;
    m_stretch = stretch;
    Q_EMIT scaleModeChanged();
}

void GameContainer::applyScale() {}
void GameContainer::reScale() {}
void GameContainer::setupTickets(int) {}
void GameContainer::free() { m_loader = nullptr; }
