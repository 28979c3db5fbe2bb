/*
 * Builds the shell's collaborators, wires them to one another and drives the app from start to
 * exit. A collaborator reaches the others through hooks set in wireCollaborators, which lead back
 * here and read this object's state when they are called. An invoke leaves the parsed launch
 * parameters in m_params; onAppComplete checks the framework version, makes the window and hands
 * control to the router. State changes, the back key and an unusable first link end in exitApp,
 * whose work lies with the exit sequence. The QML engine must exist before the window and outlive
 * it, which sets the order in prepareWindow, createWindow and the destructor.
 */
#include "Quaylight.h"
#include "ShellScreen.h"

#include "LaunchParamsReader.h"
#include "ShellLogging.h"
#include "ShellRuntime.h"
#include "XPathQuery.h"

#include "amf/ClassAliasRegistry.h"
#include "platform/RuntimeFacts.h"
#include "platform/movies/DocumentPreload.h"
#include "platform/movies/MovieEngine.h"
#include "transport/WireClassRegistration.h"
#include "utils/Helpers.h"
#include "utils/Platform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QVersionNumber>

// Qt's QML build tooling generates these registration functions, one for each module. They are
// declared here so that prepareWindow can call them itself; the explicit reference also keeps a
// linker from dropping a statically linked module.
void qml_register_types_Quaylight_Platform_Core();
void qml_register_types_Quaylight_Platform();
void qml_register_types_Quaylight_Transport();
void qml_register_types_Quaylight_Controls();
void qml_register_types_Quaylight_Lobby();
void qml_register_types_Quaylight_Shell();

namespace {
const QString ShellWindowUrl = QStringLiteral("qrc:/Quaylight/Shell/qml/ShellWindow.qml");
}

// The screen comes first because the launcher host and the web road take it. All collaborators
// must exist before wireCollaborators, which dereferences them to set hooks and connect signals.
Quaylight::Quaylight(ShellRuntime *runtime, QObject *parent)
    : QObject(parent)
    , m_runtime(runtime)
{
    m_screen = new ShellScreen(this);
    m_exit = new ExitSequence(runtime, this);
    m_host = new LauncherHost(m_screen, this);
    m_keepAlive = new KeepAlive(this);
    m_router = new LaunchRouter(runtime, this);
    m_desktop = new DesktopRoad(ApplicationId, LobbyProgramId, this);
    m_webRoad = new WebViewRoad(m_screen, this);
    wireCollaborators();
    onAppPreinitializeHandler();
}

Quaylight::~Quaylight()
{
    // Before the engine, which goes with this object's children.
    delete std::exchange(m_windowDocument, nullptr);
    delete std::exchange(m_launcherDocuments, nullptr);
    // The page's item sits in the window's content item, so the web view is taken down while both
    // window and engine still exist.
    m_webRoad->destroyWebView();
    // The launcher goes before the window it is shown in.
    delete m_host;
    // Cleared because launcher() tests this pointer: a QML binding or exit hook that asks while
    // the window is being destroyed gets null instead of a deleted host.
    m_host = nullptr;
    if (m_window)
        delete m_window.data();
}

void Quaylight::wireCollaborators()
{
    // Reads m_params at each call, so parameters that arrive later are seen without setting the
    // hooks again. It gives null before the first link and after the object is deleted.
    auto params = [this] { return m_params.data(); };

    m_exit->setHooks({
        .params = params,
        .linkRoad = [this] { return m_router->road() == LaunchRouter::Road::Link; },
        .showGameOver = [this] { showGameOver(); },
        .showMessage = [this](const QString &text, bool asInfo) { asInfo ? showInfo(text) : showError(text); },
        .notifyLobby =
            [this](std::function<void()> done) { return m_desktop->sendLauncherClosed(m_params, std::move(done)); },
        .launcherExitStatus = [this] { return m_host && m_host->launcher() ? m_host->launcher()->exitStatus() : 0; },
    });
    connect(m_exit, &ExitSequence::exitingChanged, this, &Quaylight::exitingChanged);

    m_host->setHooks({
        .params = params,
        .showFullScreen =
            [this] {
                if (m_window)
                    m_window->showFullScreen();
            },
        .showLaunchFailed = [this](const QString &detail) { showLaunchFailed(detail); },
        .ready =
            [this] {
                // The first screen is up, so the preloaded launcher documents need no longer be
                // held.
                if (m_launcherDocuments)
                    m_launcherDocuments->release();
            },
        .unloaded =
            [this](int exitStatus) {
                // The status must be noted before the exit starts: the launcher is already gone,
                // so the launcherExitStatus hook would answer 0.
                m_exit->noteExitStatus(exitStatus);
                exitApp();
            },
    });
    // The signal comes for a new launcher as well as a lost one; only the loss concerns the
    // router. Qt calls slots in the order of connection, so the router is told before
    // launcherChanged is passed on below.
    connect(m_host, &LauncherHost::launcherChanged, this, [this] {
        if (!m_host->launcher())
            m_router->onLauncherGone();
    });
    connect(m_host, &LauncherHost::launcherChanged, this, &Quaylight::launcherChanged);

    m_router->setHooks({
        .params = params,
        .isExiting = [this] { return isExiting(); },
        .subscribeForBackKey = [this] { subscribeForBackKey(); },
        .startKeepAlive = [this](LauncherParams *p) { m_keepAlive->startKeepAlive(p); },
        .openLobbyPage = [this] { m_webRoad->createWebView(WebViewRoad::builtInLobbyUrl()); },
        .launchGameOnDesktop = [this] { m_desktop->launchGameOnDesktop(); },
        .createLauncher = [this](LauncherParams *p) { return m_host->createLauncher(p); },
        .setLocaleChain = [this](const QStringList &chain) { m_resources.setLocaleChain(chain); },
        .failAndExit = [this](const QString &text, bool asInfo) { m_exit->failAndExit(text, asInfo); },
    });

    // An exit in progress counts as a launch under way in the launchUnderWay hook, so the desktop
    // road gets the same answer for both.
    m_desktop->setHooks({
        .showInfo = [this](const QString &text) { showInfo(text); },
        .showError = [this](const QString &text) { showError(text); },
        .showLaunchFailed = [this](const QString &detail) { showLaunchFailed(detail); },
        .showPreloader = [this] { showPreloader(); },
        .launchUnderWay = [this] { return isExiting() || m_router->isLaunchUnderWay(); },
        .launch =
            [this](const QVariantMap &values) {
                // Stored before the launch, so that the params hooks already show the new values
                // while the router works.
                setParams(new LauncherParams(values, this));
                launchGame(m_params);
            },
        .closeGame = [this] { exitApp(); },
    });

    // The stage is null until createWindow has succeeded, and is looked up at each call because
    // the hooks are set before there is a window.
    m_webRoad->setHooks({
        .stage = [this] { return window() ? window()->contentItem() : nullptr; },
        .showError = [this](const QString &text) { showError(text); },
        .launch =
            [this](LauncherParams *p) {
                setParams(p);
                m_router->launchGameOnAndroid();
            },
        .linkHandled = [this] { m_isFirstInvoke = false; },
    });
}

void Quaylight::onAppPreinitializeHandler()
{
    // Invoke, suspend and exiting are heard from before any content exists.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &Quaylight::onApplicationStateChanged);
}

QQmlEngine *Quaylight::engine() const
{
    // Null until prepareWindow has made the movie engine.
    return m_movieEngine ? m_movieEngine->engine() : nullptr;
}

void Quaylight::registerWireClasses()
{
    WireClassRegistration::registerAll();
    registerXPathAlias();
}

void Quaylight::initLogging()
{
    // Needs the application object, since the switch for debug output is read from its arguments.
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{category} %{type}: %{message}"));
    // The remoting and messaging categories log from info up, as every
    // category does; their debug lines (every record received) only with
    // --verbose or QT_LOGGING_RULES, which Qt applies over these rules.
    QLoggingCategory::setFilterRules(QCoreApplication::arguments().contains(QStringLiteral("--verbose"))
                                         ? QStringLiteral("quaylight.*.debug=true")
                                         : QStringLiteral("*.debug=false"));
}

// --- life cycle --------------------------------------------------------------

void Quaylight::onInvoke(const QStringList &arguments)
{
    // The first turn is used up even by an invoke without arguments. After a start with no link, a
    // later usable link therefore has first == false: its parameters are stored and the app exits.
    const bool first = std::exchange(m_isFirstInvoke, false);
    if (arguments.isEmpty())
        return;
    const Checked<LauncherParams *> result = LaunchParamsReader::extractParams(arguments.first(), this);
    if (!result.ok()) {
        // The link itself is never logged: it carries the session.
        qCWarning(lcShell).noquote() << "the launch link is unusable:" << result.error;
        // A later start's broken link is anyone's to send: it must not end a running game.
        if (first) {
            m_exit->noteExitStatus(Launcher::EXIT_ERR_COMMON);
            exitApp();
        }
        return;
    }
    // A good result may still carry no parameters; the ones in place then stay as they are.
    if (!result.value)
        return;
    // Stored before a possible exit, so the exit's hooks work with the newest parameters.
    setParams(result.value);
    if (!first)
        exitApp();
}

void Quaylight::setParams(LauncherParams *params)
{
    // Setting the same object again is silent, so listeners hear only of a real change.
    if (m_params == params)
        return;
    // The former object is not deleted here. Those made with this object as parent live until the
    // application object goes.
    m_params = params;
    Q_EMIT launcherParamsChanged();
}

QString Quaylight::versionCompatibilityError(const QString &runtimeVersion)
{
    // Built with 6.5, a runtime of "6.5.2" or "6.10.0" passes, since parts compare as numbers;
    // "6.4.3" is too old and "7.0.0" has another major version. An empty or unreadable text gives
    // a null version and is refused.
    const QVersionNumber runtime = QVersionNumber::fromString(runtimeVersion);
    const QVersionNumber built(QT_VERSION_MAJOR, QT_VERSION_MINOR);
    // Qt keeps its binary promise within one major version, forward only.
    if (!runtime.isNull() && runtime.majorVersion() == built.majorVersion() && runtime >= built)
        return QString();
    return QStringLiteral("This app needs Qt %1 or a later %2.x; this system has Qt %3.")
        .arg(built.toString())
        .arg(built.majorVersion())
        .arg(runtimeVersion.isEmpty() ? QStringLiteral("(unknown)") : runtimeVersion);
}

void Quaylight::onAppComplete()
{
    const QString incompatible = versionCompatibilityError(m_runtime->frameworkVersion());
    if (!incompatible.isEmpty()) {
        // This branch sets up only what is needed to log and show the message, then starts the
        // exit; the router never runs.
        initLogging();
        qCCritical(lcShell).noquote() << incompatible;
        createWindow();
        showError(incompatible);
        exitApp();
        return;
    }
    initLogging();
    registerWireClasses();
    createWindow();
    // Last, because the router's roads may ask for the window, the engine and the registered wire
    // classes.
    m_router->runPlatformBranch();
}

void Quaylight::prepareWindow()
{
    if (m_movieEngine)
        return;
    // A function's static is initialised once per process, so the types are not registered again
    // for a second application object. It must happen before the window's document is loaded,
    // whose imports need these types.
    static const bool registered = [] {
        qml_register_types_Quaylight_Platform_Core();
        qml_register_types_Quaylight_Platform();
        qml_register_types_Quaylight_Transport();
        qml_register_types_Quaylight_Controls();
        qml_register_types_Quaylight_Lobby();
        qml_register_types_Quaylight_Shell();
        return true;
    }();
    Q_UNUSED(registered);
    // From here on engine() answers, which the preload on the next line depends on.
    m_movieEngine = new MovieEngine(nullptr, this);
    m_windowDocument = new DocumentPreload(engine(), this);
    m_windowDocument->add(QUrl(ShellWindowUrl));
}

void Quaylight::createWindow()
{
    if (m_window)
        return;
    prepareWindow();
    QQmlComponent component(engine(), QUrl(ShellWindowUrl));
    // Released only after a component for the same URL exists, so the document is held without a
    // gap.
    m_windowDocument->release();
    // Only now: the loader thread takes documents in order, and the window's
    // own types (asked for once its document is read) must not queue behind
    // the launcher's.
    if (!m_launcherDocuments) {
        m_launcherDocuments = new DocumentPreload(engine(), this);
        m_launcherDocuments->add(Launcher::firstScreenDocuments());
    }
    // Initial properties are set before the bindings are first evaluated, so the window's QML can
    // use shell and screen from the start.
    QObject *root = component.createWithInitialProperties(
        {{QStringLiteral("shell"), QVariant::fromValue<QObject *>(this)},
         {QStringLiteral("screen"), QVariant::fromValue<QObject *>(m_screen)}});
    auto *window = qobject_cast<QQuickWindow *>(root);
    m_window = window;
    // Also reached when the document's root is something other than a window; that object is
    // deleted and m_window stays null.
    if (!window) {
        qCCritical(lcShell).noquote() << "the shell's window cannot be made:" << component.errorString();
        delete root;
        return;
    }
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership); // the app outlives its window
    // Brings the window's key presses to eventFilter, for the back key and for dismissing a
    // message.
    m_window->installEventFilter(this);
    connect(window, &QQuickWindow::frameSwapped, this, [] {
        qCInfo(lcShell).noquote() << "the window shows its first frame after"
                                  << RuntimeFacts::current().uptimeMs() << "ms";
    }, Qt::SingleShotConnection);
    m_window->show();
}

void Quaylight::onApplicationStateChanged(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        // Remembered so that one loss of activity counts once: active, inactive, hidden calls
        // onAppDeactivate at inactive and not again at hidden.
        m_wasActive = true;
        onAppActivate();
        break;
    case Qt::ApplicationInactive:
    case Qt::ApplicationHidden:
        // Only a change away from active counts: Qt may start inactive.
        if (std::exchange(m_wasActive, false))
            onAppDeactivate();
        break;
    case Qt::ApplicationSuspended:
        // Cleared so that a hidden or inactive state after the suspension is not reported as a
        // deactivation too.
        m_wasActive = false;
        onSuspend();
        break;
    }
}

void Quaylight::onAppActivate()
{
    // Gives the keyboard back to the game when the app returns to the front.
    if (Launcher *running = launcher())
        running->forceActiveFocus();
}

void Quaylight::onAppDeactivate()
{
    if (!Platform::isIOS())
        exitApp();
}

void Quaylight::onSuspend()
{
    // A brief loss of activity, such as an opened control centre, does not end the app on iOS;
    // being suspended does.
    if (Platform::isIOS())
        exitApp();
}

void Quaylight::onExiting()
{
    if (Platform::isIOS())
        exitApp();
}

void Quaylight::subscribeForBackKey()
{
    m_backKeySubscribed = true;
}

bool Quaylight::onBackKey(int key)
{
    // Until the router has subscribed, the back key is left to the normal handling.
    if (!m_backKeySubscribed || key != Qt::Key_Back)
        return false;
    exitApp();
    return true;
}

bool Quaylight::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::KeyPress
        && onBackKey(static_cast<QKeyEvent *>(event)->key())) {
        event->accept(); // the system must not close the app by itself
        return true;
    }
    // These keys are taken only while a failure message is held; at other times they must reach
    // the game.
    if (watched == m_window && event->type() == QEvent::KeyPress && m_exit->isFailing()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            dismissMessage();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// --- status screens ------------------------------------------------------------

void Quaylight::showPreloader()
{
    m_screen->setBusy(true);
}

void Quaylight::hidePreloader()
{
    m_screen->setBusy(false);
}

void Quaylight::showInfo(const QString &text)
{
    // The busy sign, info and error exclude one another, so each screen clears the others before
    // it shows.
    hidePreloader();
    m_screen->hideError();
    m_screen->showInfo(text);
}

void Quaylight::showError(const QString &text)
{
    hidePreloader();
    m_screen->hideInfo();
    m_screen->showError(text);
}

void Quaylight::showGameOver()
{
    hidePreloader();
    m_screen->hideInfo();
    m_screen->hideError();
    m_screen->showGameOver(GameOverText);
}

void Quaylight::showLaunchFailed(const QString &detail)
{
    // The text comes from the bundle in the current locale chain. "No start: {0}" with the detail
    // "timeout" reads "No start: timeout"; a text without {0} shows no detail.
    QString text = utils::getResStr(&m_resources, Bundle, ErrorGameLaunchKey);
    showError(text.replace(QStringLiteral("{0}"), detail));
}
