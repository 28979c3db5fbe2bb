/*
 * Shows the clips of the loading phase in two groups: preloading and background clips in the outer
 * one, loading and ready clips in the inner one. A clip is made by makeClip(), stored, and handed
 * to place(), which evicts whatever the group held. Completions pass through watchCompletion() to
 * the owner's hooks, except for the background clip, which is not watched. Once drop() has set the
 * Dropped state, no completion hook runs. createGroups() must come before the first clip, since
 * place() uses its group unchecked.
 */
#include "LoadingScreen.h"

#include "lobby/LobbyLogging.h"
#include "platform/Scheduler.h"

#include <QQuickItem>

namespace {
constexpr qreal InnerSideMargin = 20;
constexpr qreal InnerBottomMargin = 100;

QQuickItem *makeGroup(QQuickItem *parent)
{
    auto *group = new QQuickItem(parent);
    group->setParent(parent);
    return group;
}

void call(const std::function<void()> &hook)
{
    if (hook)
        hook();
}
} // namespace

LoadingScreen::LoadingScreen(QQuickItem *area, QObject *parent)
    : QObject(parent)
    , m_area(area)
{
}

LoadingScreen::~LoadingScreen() = default;

void LoadingScreen::createGroups()
{
    m_outer = makeGroup(m_area);
    m_inner = makeGroup(m_area);
    setInnerFullScreen(false);
}

// On a refusal the callers return before touching their own state, so the clip on screen stays. An
// empty url skips the refusal hook.
ActiveContent *LoadingScreen::makeClip(const QString &url, const ActiveContent::Options &options, QString *error)
{
    // Clips come from where the game's files come from, never a local file.
    if (m_hooks.refusal && !url.isEmpty()) {
        if (const QString refused = m_hooks.refusal(QUrl(url)); !refused.isEmpty()) {
            qCWarning(lcLobby).noquote() << "Clip refused:" << refused;
            if (error)
                *error = refused;
            return nullptr;
        }
    }
    return ActiveContent::load(url, options, nullptr, error);
}

bool LoadingScreen::showPreloadingClip(const QString &url, QString *error)
{
    ActiveContent *clip = makeClip(url, {true, false, false, false, QStringLiteral("middle"), 1, true, true}, error);
    if (!clip)
        return false;
    m_preloadingClip = clip;
    m_state = State::Preloading;
    watchCompletion(
        clip, [this] { call(m_hooks.preloadingClipComplete); }, true);
    place(m_outer, clip, false);
    return true;
}

bool LoadingScreen::showBackgroundClip(const QString &url, QString *error)
{
    ActiveContent *clip = makeClip(url, {false, true, false, true, QStringLiteral("bottom"), 1, false, false}, error);
    if (!clip)
        return false;
    m_backgroundClip = clip;
    place(m_outer, clip, true);
    // place() has just evicted the preloading clip, but its deletion is deferred, so the pointer
    // would not clear itself yet.
    m_preloadingClip = nullptr;
    return true;
}

bool LoadingScreen::showLoadingClip(const QString &url, bool loop, qreal maxScale, QString *error)
{
    ActiveContent *clip = makeClip(url, {true, loop, true, false, QStringLiteral("middle"), maxScale, false, false},
                                   error);
    if (!clip)
        return false;
    m_loadingClip = clip;
    m_state = State::Loading;
    // A looped clip never completes, by design: nothing waits on it.
    watchCompletion(
        clip, [this] { onLoadingClipComplete(); }, !clip->looped());
    place(m_inner, clip, false);
    return true;
}

void LoadingScreen::onLoadingClipComplete()
{
    // Only Loading moves on; a late completion must not pull the state back once the ready clip
    // has taken over.
    if (m_state == State::Loading)
        m_state = State::LoadingPlayed;
    call(m_hooks.loadingClipComplete);
}

bool LoadingScreen::loadingClipEnded() const
{
    // A looped clip counts as ended from the start, since waiting for its completion would never
    // finish.
    return (m_loadingClip && m_loadingClip->looped()) || m_state == State::LoadingPlayed;
}

bool LoadingScreen::playReadyClip(const QString &url, qreal maxScale, QString *error)
{
    ActiveContent *clip = makeClip(url, {true, false, true, false, QStringLiteral("middle"), maxScale, true, false},
                                   error);
    if (!clip)
        return false;
    m_readyClip = clip;
    m_state = State::ReadyClip;
    // Connected before place() starts the clip, so that a signal raised during play() is not
    // missed.
    connect(clip, &ActiveContent::ready, this, [this] { call(m_hooks.readyClipReady); });
    watchCompletion(
        clip, [this] { call(m_hooks.readyClipComplete); }, true);
    // Starting it may show the game at once, which drops this screen.
    place(m_inner, clip, true);
    return true;
}

void LoadingScreen::place(QQuickItem *group, ActiveContent *clip, bool start)
{
    // The group shows one clip: whatever it held goes, cleaned up.
    const QList<QQuickItem *> held = group->childItems();
    for (QQuickItem *item : held) {
        if (auto *old = qobject_cast<ActiveContent *>(item)) {
            // Cut off before cleanup(), so that nothing the old clip emits while being cleaned up
            // reaches this screen. Deletion is deferred because a new clip may be placed from
            // within the old one's completion signal.
            old->disconnect(this);
            old->cleanup();
        }
        item->setParentItem(nullptr);
        item->deleteLater();
    }
    clip->setVisible(false);
    clip->setParent(group);
    clip->setParentItem(group);
    clip->setPosition({0, 0});
    clip->setSize(group->size());
    // The clip is the context object of both connections, so they end with it and never touch a
    // deleted clip.
    connect(group, &QQuickItem::widthChanged, clip, [clip, group] { clip->setWidth(group->width()); });
    connect(group, &QQuickItem::heightChanged, clip, [clip, group] { clip->setHeight(group->height()); });
    clip->setVisible(true);
    if (start)
        clip->play();
}

void LoadingScreen::watchCompletion(ActiveContent *clip, std::function<void()> onComplete, bool bounded)
{
    // Only the first completion counts; a clip that fails completes too.
    auto fired = std::make_shared<bool>(false);
    // This lambda is copied into the signal connection and the timer's, so the flag is shared:
    // whichever comes first silences the other. It is set before onComplete() runs, as that call
    // may lead back here.
    auto once = [this, fired, onComplete = std::move(onComplete)] {
        if (*fired || m_state == State::Dropped)
            return;
        *fired = true;
        onComplete();
    };
    connect(clip, &ActiveContent::complete, this, once);
    if (!bounded)
        return;
    // A clip that never finishes (a movie without a timeline, a refused
    // fetch that never answers) must not hold the loading screen for ever.
    SchedulerTimer *wait = Scheduler::current().createTimer(this);
    wait->setSingleShot(true);
    wait->setInterval(ClipWaitMs);
    connect(wait, &SchedulerTimer::timeout, this, [once, clip = QPointer<ActiveContent>(clip)] {
        qCWarning(lcLobby) << "A loading-screen clip did not finish in time:" << (clip ? clip->url() : QString());
        once();
    });
    // A clip that completes in time stops its timer, so the warning is not logged for it.
    connect(clip, &ActiveContent::complete, wait, &SchedulerTimer::stop);
    wait->start();
    // The timers belong to this screen, not to the clip, so they are kept for drop() to stop.
    m_clipWaits << wait;
}

void LoadingScreen::setInnerFullScreen(bool on)
{
    m_innerFullScreen = on;
    if (!m_inner || !m_outer)
        return;
    m_outer->setVisible(!on);
    m_outer->setPosition({0, 0});
    m_outer->setSize(m_area->size());
    // In a 1000 x 800 area the inner group sits at 20, 20 with size 960 x 680; in full screen it
    // covers the whole area and the outer group is hidden.
    const qreal side = on ? 0 : InnerSideMargin;
    const qreal bottom = on ? 0 : InnerBottomMargin;
    m_inner->setPosition({side, side});
    // An area under 40 wide or 120 high would give a negative size, so each side stops at 0.
    m_inner->setSize(
        {std::max<qreal>(0, m_area->width() - 2 * side), std::max<qreal>(0, m_area->height() - side - bottom)});
}

void LoadingScreen::hideInnerGroup()
{
    if (m_inner)
        m_inner->setVisible(false);
}

void LoadingScreen::relayout()
{
    // Applying the stored mode again recomputes both groups from the area's current size.
    if (m_inner)
        setInnerFullScreen(m_innerFullScreen);
}

// Takes the member pointer by reference and clears it at once, so a second call does nothing
// although deletion is deferred.
void LoadingScreen::dropClip(QPointer<ActiveContent> &clip)
{
    if (!clip)
        return;
    clip->disconnect(this);
    clip->cleanup();
    clip->setParentItem(nullptr);
    clip->deleteLater();
    clip = nullptr;
}

void LoadingScreen::drop()
{
    // Set first, so that a completion raised while the clips are being dropped is ignored by
    // watchCompletion().
    m_state = State::Dropped;
    for (const QPointer<SchedulerTimer> &wait : std::as_const(m_clipWaits)) {
        if (wait)
            wait->stop();
    }
    m_clipWaits.clear();
    dropClip(m_preloadingClip);
    dropClip(m_backgroundClip);
    dropClip(m_loadingClip);
    dropClip(m_readyClip);
}

// place() makes each clip a child object of its group, so a clip still inside is deleted with it.
// The cleared pointers turn later relayout() and hideInnerGroup() calls into no-ops.
void LoadingScreen::removeGroups()
{
    for (QPointer<QQuickItem> *group : {&m_outer, &m_inner}) {
        if (*group) {
            (*group)->setParentItem(nullptr);
            (*group)->deleteLater();
            *group = nullptr;
        }
    }
}
