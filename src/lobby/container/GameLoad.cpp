/*
 * Turns the loader's events into a state and hook calls. setLoader() registers the listeners and
 * startLoader() begins the load; completion and failure then set the state before their hook runs,
 * so a hook that reads state() sees the new value. The ids in m_listeners belong to the current
 * loader and are dropped with it.
 */
#include "GameLoad.h"

#include "platform/ProgressEvent.h"
#include "resources/GameResourceLoaderBase.h"
#include "resources/GameResourceLoaderEvent.h"

#include <cmath>

GameLoad::GameLoad(QObject *parent)
    : QObject(parent)
{
}

GameLoad::~GameLoad()
{
    // The listeners capture this, so they must be gone before the object is.
    detachLoader();
}

void GameLoad::setLoader(GameResourceLoaderBase *loader)
{
    detachLoader();
    m_loader = loader;
    if (!loader)
        return;
    const auto call = [](const std::function<void()> &hook) {
        if (hook)
            hook();
    };
    m_listeners << loader->addEventListener(
        GameResourceLoaderEvent::LOAD_XML_COMPLETED, [this, call](Event &) { call(m_hooks.described); }, 0, this);
    m_listeners << loader->addEventListener(
        GameResourceLoaderEvent::LOAD_COMPLETED,
        [this, call](Event &) {
            m_state = State::Loaded;
            call(m_hooks.completed);
        },
        0, this);
    m_listeners << loader->addEventListener(
        GameResourceLoaderEvent::LOAD_FAILED,
        [this, call](Event &) {
            m_state = State::Failed;
            call(m_hooks.failed);
        },
        0, this);
    m_listeners << loader->addEventListener(
        ProgressEvent::PROGRESS,
        [this](Event &e) {
            const auto &progress = static_cast<ProgressEvent &>(e);
            onProgress(progress.bytesLoaded(), progress.bytesTotal());
        },
        0, this);
}

void GameLoad::detachLoader()
{
    if (m_loader) {
        for (quint64 id : std::as_const(m_listeners))
            m_loader->removeEventListener(id);
    }
    m_listeners.clear();
}

void GameLoad::startLoader()
{
    if (m_state != State::Idle)
        return;
    // Set before load(), so that a completion raised inside the call is not overwritten by
    // Loading.
    m_state = State::Loading;
    if (m_loader)
        m_loader->load();
}

void GameLoad::release()
{
    detachLoader();
    m_loader = nullptr;
    m_state = State::Released;
}

void GameLoad::onProgress(double loaded, double total)
{
    const double percent = loaded * 100 / total;
    // 999 of 1000 is 99.9 and becomes 99; 0 of 0 is NaN and becomes 0, as does any other division
    // by a zero total.
    const int value = std::isfinite(percent) ? int(percent) : 0;
    if (value == m_progress)
        return;
    m_progress = value;
    if (m_hooks.progressChanged)
        m_hooks.progressChanged(value);
}
