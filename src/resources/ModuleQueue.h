#pragma once

#include "resources/GameDescription.h"

#include <QList>

#include <functional>

// The walk over the description's module list: modules start in document
// order, at most simLoadingLimit at once. The first slot stands for the
// description's own download, and every finished download (the main
// movie's too, although its start took none) frees one, so never more than
// simLoadingLimit + 1 downloads run at once.
class ModuleQueue
{
public:
    struct Hooks
    {
        // Starts one module's download; false when that ended the load.
        std::function<bool(const GameDescription::Module &)> start;
    };

    explicit ModuleQueue(int simLoadingLimit)
        : m_simLoadingLimit(simLoadingLimit)
    {
    }

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // A new load: one slot taken by the description, nothing walked yet.
    void reset();
    // The list as the description's listeners left it; walked once from here.
    void setModules(QList<GameDescription::Module> modules) { m_queue = std::move(modules); }
    void clear() { m_queue.clear(); }

    // Frees one slot, then starts the next modules while slots are free and
    // the load lives (alive is asked before each start).
    void queueStep(const std::function<bool()> &alive);

    int simLoadingLimit() const { return m_simLoadingLimit; }
    int currentlyLoading() const { return m_currentlyLoading; }
    int lastLoadingModuleIdx() const { return m_lastLoadingModuleIdx; }

private:
    QList<GameDescription::Module> m_queue;
    int m_simLoadingLimit = 1;
    int m_currentlyLoading = 1;
    int m_lastLoadingModuleIdx = 0;
    Hooks m_hooks;
};
