#pragma once

#include "controls/media/ActiveContent.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QQuickItem;
class SchedulerTimer;

// The loading screen's clips over the container's area: the outer group
// holds the preloading or background clip, the inner group the loading or
// ready clip. Each clip is made from the game's origins only, placed in its
// group (replacing what the group held) and watched for its first
// completion, most of them with a bounded wait.
class LoadingScreen : public QObject
{
    Q_OBJECT

public:
    enum class State {
        Empty, // no groups yet
        Preloading, // the preloading clip plays
        Loading, // the loading clip is up
        LoadingPlayed, // ... and has completed
        ReadyClip, // the ready clip replaced it
        Dropped, // clips gone; no completion counts any more
    };

    // How long a clip's completion is waited for before the screen goes on
    // as if the clip had finished.
    static constexpr int ClipWaitMs = 15000;

    struct Hooks
    {
        // Why a clip's URL may not be fetched ("" when it may).
        std::function<QString(const QUrl &)> refusal;
        std::function<void()> preloadingClipComplete;
        std::function<void()> loadingClipComplete;
        std::function<void()> readyClipReady;
        std::function<void()> readyClipComplete;
    };

    explicit LoadingScreen(QQuickItem *area, QObject *parent = nullptr);
    ~LoadingScreen() override;

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // The two groups, the inner one not full screen.
    void createGroups();
    // False with *error when the clip cannot be made.
    bool showPreloadingClip(const QString &url, QString *error);
    // In the outer group, started; the preloading clip goes.
    bool showBackgroundClip(const QString &url, QString *error);
    bool showLoadingClip(const QString &url, bool loop, qreal maxScale, QString *error);
    // In the inner group, started, replacing the loading clip.
    bool playReadyClip(const QString &url, qreal maxScale, QString *error);

    // The loading clip loops (and so never completes) or has completed.
    bool loadingClipEnded() const;

    void setInnerFullScreen(bool on);
    bool isInnerFullScreen() const { return m_innerFullScreen; }
    void hideInnerGroup();
    // The groups follow the area's size.
    void relayout();

    // Stops the waits and cleans up and removes the four clips.
    void drop();
    // Removes both groups (after drop()).
    void removeGroups();

    State state() const { return m_state; }
    QQuickItem *outerGroup() const { return m_outer; }
    QQuickItem *innerGroup() const { return m_inner; }
    ActiveContent *preloadingClip() const { return m_preloadingClip; }
    ActiveContent *backgroundClip() const { return m_backgroundClip; }
    ActiveContent *loadingClip() const { return m_loadingClip; }
    ActiveContent *readyClip() const { return m_readyClip; }

private:
    ActiveContent *makeClip(const QString &url, const ActiveContent::Options &options, QString *error);
    void place(QQuickItem *group, ActiveContent *clip, bool start);
    void watchCompletion(ActiveContent *clip, std::function<void()> onComplete, bool bounded);
    void dropClip(QPointer<ActiveContent> &clip);
    void onLoadingClipComplete();

    QQuickItem *m_area = nullptr;
    Hooks m_hooks;
    State m_state = State::Empty;
    QPointer<QQuickItem> m_outer;
    QPointer<QQuickItem> m_inner;
    QPointer<ActiveContent> m_preloadingClip;
    QPointer<ActiveContent> m_backgroundClip;
    QPointer<ActiveContent> m_loadingClip;
    QPointer<ActiveContent> m_readyClip;
    QList<QPointer<SchedulerTimer>> m_clipWaits;
    bool m_innerFullScreen = false;
};
