/*
 * Loads a menu-bar movie and stands between it and the launcher. tryCreate applies the creation
 * rule and starts the loader; onLoaded keeps the movie's root as m_bar, places it in the group and
 * emits loaded, after which setUp hands over the profile and listens for commands. Methods that
 * reach into the bar check for it first, so before the load and after teardown they do nothing.
 * Showing and hiding work on the group instead and need no bar.
 */
#include "MenuBarHost.h"

#include "menu/events/BalanceResponseEvent.h"
#include "menu/events/BarEvent.h"

#include "amf/DecimalAmount.h"
#include "config/CasinoAppConfig.h"
#include "lobby/LobbyLogging.h"
#include "platform/LoadOrigins.h"
#include "platform/LoggableUrl.h"
#include "platform/movies/MovieEngine.h"
#include "platform/movies/MovieLoader.h"
#include "utils/Helpers.h"
#include "utils/RepeatTimer.h"

#include <QJSEngine>
#include <QMetaMethod>
#include <QQmlEngine>

namespace {

// Finds declared properties only. Without this check, setProperty would quietly add a dynamic
// property under a name the bar does not know.
bool hasProperty(const QObject *object, const char *name)
{
    return object && object->metaObject()->indexOfProperty(name) >= 0;
}

// What canClose() answers when the bar asks; a QObject so that script gets a
// real function bound to it.
class ClosePredicate : public QObject
{
    Q_OBJECT
public:
    ClosePredicate(std::function<bool()> predicate, QObject *parent)
        : QObject(parent)
        , m_predicate(std::move(predicate))
    {
    }
    // Without a predicate, closing is allowed.
    Q_INVOKABLE bool canClose() const { return m_predicate ? m_predicate() : true; }

private:
    std::function<bool()> m_predicate;
};

} // namespace

MenuBarHost::MenuBarHost(MovieEngine *engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{
}

MenuBarHost::~MenuBarHost()
{
    teardown();
}

MenuBarHost::Decision MenuBarHost::tryCreate(bool profileSettled, bool development, bool jackpotPending, const QUrl &url)
{
    if (!profileSettled || development)
        return Decision::Waiting;
    // Without a profile the state counts as on. The rule is tested afresh on each call:
    // "on-if-jackpot" gives NotWanted at first and Creating once a jackpot is pending.
    if (!isMenuBarEnabled(m_profile ? m_profile->barState() : CasinoAppConfig::BAR_ON, jackpotPending))
        return Decision::NotWanted;
    if (m_tried || !m_engine)
        return Decision::Creating;
    // Set before the address is checked, so a refused address uses up the one attempt too.
    m_tried = true;

    m_autoHide = new RepeatTimer(kAutoHideMs, 1, this);
    connect(m_autoHide, &RepeatTimer::timer, this, [this] { setShown(false); });

    // The bar is code from the server: never a local file or another scheme.
    if (!LoadOrigins::isWebScheme(url)) {
        const QString text = QStringLiteral("Refused to load %1: the menu bar is fetched over http(s) only").arg(loggableUrl(url));
        qCWarning(lcLobby).noquote() << "Menu bar not loaded:" << text;
        // Reported on a later turn, like a failed load.
        QMetaObject::invokeMethod(this, [this, text] { Q_EMIT loadFailed(text); }, Qt::QueuedConnection);
        return Decision::Creating;
    }
    m_loader = new MovieLoader(m_engine, this);
    m_loader->addEventListener(MovieLoader::INIT, [this](Event &) { onLoaded(); }, 0, this);
    m_loader->addEventListener(MovieLoader::IO_ERROR, [this](Event &event) {
        // No bar: the session runs without one.
        const auto *error = qobject_cast<MovieErrorEvent *>(&event);
        const QString text = error ? error->text() : QString();
        qCWarning(lcLobby) << "Menu bar not loaded:" << text;
        Q_EMIT loadFailed(text);
    }, 0, this);
    m_loader->load(url);
    return Decision::Creating;
}

bool MenuBarHost::isMenuBarEnabled(const QString &barState, bool jackpotPending)
{
    return CasinoAppConfig::isBarOn(barState) || (CasinoAppConfig::isBarOnIfJackpot(barState) && jackpotPending);
}

QQuickItem *MenuBarHost::barItem() const
{
    return qobject_cast<QQuickItem *>(m_bar.data());
}

EventDispatcher *MenuBarHost::barEvents() const
{
    if (!m_bar)
        return nullptr;
    if (auto *dispatcher = qobject_cast<EventDispatcher *>(m_bar.data()))
        return dispatcher;
    return qvariant_cast<EventDispatcher *>(m_bar->property("events"));
}

void MenuBarHost::onLoaded()
{
    m_bar = m_loader->root();
    if (!m_bar)
        return;
    // A root that is not a visual item, or a missing group, skips only the placement; the bar
    // still counts as loaded.
    if (QQuickItem *item = barItem(); item && m_group) {
        item->setParentItem(m_group);
        item->setWidth(m_group->width());
        // Read once, after the width is set. A height of 40 gives 40; a height of 0 with an
        // implicit 32 gives 32.
        m_group->setImplicitHeight(item->height() > 0 ? item->height() : item->implicitHeight());
        // The item is the connection's context, so the connection ends with it and the lambda
        // never touches a deleted bar.
        connect(m_group, &QQuickItem::widthChanged, item, [item, group = m_group] { item->setWidth(group->width()); });
    }
    Q_EMIT menuBarObjChanged();
    Q_EMIT loaded();
}

void MenuBarHost::setBarProperty(const char *name, const QVariant &value)
{
    if (hasProperty(m_bar, name))
        m_bar->setProperty(name, value);
}

void MenuBarHost::showBarButton(const char *name, bool show)
{
    if (!hasProperty(m_bar, name))
        return;
    if (QObject *button = qvariant_cast<QObject *>(m_bar->property(name)))
        utils::showElement(button, show);
}

void MenuBarHost::setUp()
{
    // A second pass would add the listeners again and emit every command twice.
    if (!m_bar || m_setUp)
        return;
    setBarProperty("isNativeGame", true);
    setBarProperty("params", QVariant::fromValue<QObject *>(m_profile.data()));

    if (EventDispatcher *events = barEvents()) {
        // Remembered because the listener ids belong to this dispatcher, and by teardown the bar
        // may be gone or name another one.
        m_listenedOn = events;
        const QStringList commands{BarEvent::FULLSCREEN, BarEvent::STRETCH, BarEvent::MUTE, BarEvent::KEYBOARD,
                                   BarEvent::BAR_SHOW_HIDE, BarEvent::BALANCE, BarEvent::CREDITS_DISPLAY_MODE};
        for (const QString &type : commands)
            m_commandListeners << events->addEventListener(type, [this, type](Event &) { Q_EMIT command(type); }, 0, this);
        // Ahead of the bar's own listeners.
        m_commandListeners << events->addEventListener(BarEvent::CLOSE, [this](Event &) { Q_EMIT closeRequested(); },
                                                       kClosePriority, this);
    }
    // Without a profile both buttons show.
    const bool account = m_profile ? m_profile->barAccountButtonVisible() : true;
    const bool menu = m_profile ? m_profile->barMenuButtonVisible() : true;
    showBarButton("accountMenuButton", account);
    showBarButton("gameMenuButton", menu);
    m_setUp = true;
}

void MenuBarHost::setUpState(const QVariantMap &state, bool creditsDisplayModeControl, bool fullscreenControl,
                             bool volumeControls, bool stretchControl)
{
    if (!m_bar)
        return; // a bar that loads later is not caught up
    // The temporary from toLatin1() lives to the end of the statement, so the pointer holds for
    // the whole call.
    for (auto it = state.cbegin(); it != state.cend(); ++it)
        setBarProperty(it.key().toLatin1().constData(), it.value());
    showBarButton("creditsDisplayModeButton", creditsDisplayModeControl);
    showBarButton("fullScreenButton", fullscreenControl);
    showBarButton("muteButton", volumeControls);
    showBarButton("stretchButton", stretchControl);
}

void MenuBarHost::answerBalance(bool ok, const DecimalAmount &amount, const QString &currency)
{
    if (!m_bar)
        return;
    // A failed answer carries an empty amount and currency, whatever was passed in. A successful
    // one with a null amount keeps its currency and its ok flag.
    BalanceResponseEvent answer(ok && !amount.isNull() ? amount : DecimalAmount(), ok ? currency : QString(), ok);
    deliver(answer);
}

void MenuBarHost::deliver(Event &event)
{
    if (EventDispatcher *events = barEvents())
        events->dispatchEvent(event);
}

void MenuBarHost::start(std::function<bool()> canClose)
{
    // A call before the bar has loaded leaves m_started unset, so start can be called again later.
    if (!m_bar || m_started)
        return;
    m_started = true;
    // The lookup needs this exact signature, under which a QML function with one untyped parameter
    // appears.
    const int index = m_bar->metaObject()->indexOfMethod("start(QVariant)");
    if (index < 0) {
        qCDebug(lcLobby) << "The menu bar has no start()";
        return;
    }
    auto *predicate = new ClosePredicate(std::move(canClose), this);
    QJSEngine *engine = qjsEngine(m_bar);
    QVariant argument = QVariant::fromValue<QObject *>(predicate);
    // With a script engine the bar receives the bound canClose function and can call it directly;
    // without one it receives the object itself.
    if (engine) {
        // Keeps the script engine's garbage collector from claiming the predicate, which belongs
        // to this host.
        QQmlEngine::setObjectOwnership(predicate, QQmlEngine::CppOwnership);
        argument = QVariant::fromValue(engine->newQObject(predicate).property(QStringLiteral("canClose")));
    }
    m_bar->metaObject()->method(index).invoke(m_bar, Q_ARG(QVariant, argument));
}

void MenuBarHost::setShown(bool shown)
{
    // Applied even when the state is unchanged, so a group set later can still be brought into
    // line; the signal comes only on a change.
    if (m_group)
        utils::showElement(m_group, shown);
    if (m_shown == shown)
        return;
    m_shown = shown;
    Q_EMIT shownChanged(shown);
}

void MenuBarHost::hideWithDelay(bool menuSetting, bool gameRunning)
{
    // A pending hide is not restarted: leaving the bar at 0 ms and again at 1500 ms still hides it
    // at 2000 ms.
    if (menuSetting || !m_autoHide || m_autoHide->isRunning() || !m_shown || !gameRunning)
        return;
    m_autoHide->reset();
    m_autoHide->start();
}

void MenuBarHost::cancelHide()
{
    if (m_autoHide)
        m_autoHide->reset();
}

bool MenuBarHost::isHidePending() const
{
    return m_autoHide && m_autoHide->isRunning();
}

void MenuBarHost::detachCommands()
{
    if (m_listenedOn) {
        for (EventDispatcher::ListenerId id : std::as_const(m_commandListeners))
            m_listenedOn->removeEventListener(id);
    }
    m_commandListeners.clear();
    m_listenedOn = nullptr;
}

// May run more than once, as the destructor calls it too: each part is set to null once dropped,
// so a repeat finds nothing to do.
void MenuBarHost::teardown()
{
    // Comes before the unload, while the bar's dispatcher can still take the removals.
    detachCommands();
    if (m_autoHide) {
        m_autoHide->reset();
        m_autoHide->deleteLater();
        m_autoHide = nullptr;
    }
    if (m_loader) {
        m_loader->unload();
        m_loader->deleteLater();
        m_loader = nullptr;
    }
    const bool hadBar = m_bar != nullptr;
    m_bar = nullptr;
    // m_tried and m_started stay set, so this host loads no further bar after a teardown.
    m_setUp = false;
    if (hadBar)
        Q_EMIT menuBarObjChanged();
}

#include "MenuBarHost.moc"
