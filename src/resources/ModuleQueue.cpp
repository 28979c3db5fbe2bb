#include "resources/ModuleQueue.h"

void ModuleQueue::reset()
{
    m_currentlyLoading = 1;
    m_lastLoadingModuleIdx = 0;
}

void ModuleQueue::queueStep(const std::function<bool()> &alive)
{
    if (m_currentlyLoading > 0)
        --m_currentlyLoading;
    while (alive()) {
        if (m_lastLoadingModuleIdx >= m_queue.size() || m_currentlyLoading >= m_simLoadingLimit)
            break;
        const GameDescription::Module module = m_queue.at(m_lastLoadingModuleIdx);
        ++m_lastLoadingModuleIdx;
        ++m_currentlyLoading;
        if (!m_hooks.start(module))
            return;
    }
}
