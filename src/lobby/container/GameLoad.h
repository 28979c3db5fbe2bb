#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class GameResourceLoaderBase;

// The game's resource loader as the container sees it: listens to its
// description, completion, failure and progress, starts it once, and turns
// its progress into a whole percentage.
class GameLoad : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Idle, // not started
        Loading, // load() called
        Loaded, // every resource is in
        Failed, // the loader gave up
        Released, // dropped for good
    };

    struct Hooks
    {
        std::function<void()> described; // "loadXMLCompleted"
        std::function<void()> completed; // "loadCompleted"
        std::function<void()> failed; // "loadFailed"
        std::function<void(int)> progressChanged;
    };

    explicit GameLoad(QObject *parent = nullptr);
    ~GameLoad() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    void setLoader(GameResourceLoaderBase *loader);
    GameResourceLoaderBase *loader() const { return m_loader; }

    // Starts the loader, once; never after release().
    void startLoader();
    // Stops listening and drops the loader.
    void release();

    State state() const { return m_state; }
    // The integer part of loaded x 100 / total (0 for a figure that is not
    // a number).
    int progress() const { return m_progress; }

private:
    void onProgress(double loaded, double total);
    void detachLoader();

    QPointer<GameResourceLoaderBase> m_loader;
    QList<quint64> m_listeners;
    Hooks m_hooks;
    State m_state = State::Idle;
    int m_progress = 0;
};
