#include "Quaylight.h"
#include "ShellScreen.h"

#include "DesktopChannelHandler.h"
#include "LaunchParamsReader.h"
#include "LobbyWebView.h"
#include "ShellLogging.h"
#include "ShellRuntime.h"
#include "XPathQuery.h"

#include "amf/ClassAliasRegistry.h"
#include "interprocess/BiDirLocalConnection.h"
#include "lobby/launcher/Launcher.h"
#include "platform/Scheduler.h"
#include "platform/movies/MovieEngine.h"
#include "transport/WireClassRegistration.h"
#include "utils/Helpers.h"
#include "utils/LauncherParams.h"
#include "platform/RuntimeFacts.h"
#include "utils/Platform.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QVersionNumber>

#include <exception>

void qml_register_types_Quaylight_Platform_Core();
void qml_register_types_Quaylight_Platform();
void qml_register_types_Quaylight_Transport();
void qml_register_types_Quaylight_Controls();
void qml_register_types_Quaylight_Lobby();
void qml_register_types_Quaylight_Shell();

Quaylight::Quaylight(ShellRuntime *runtime, QObject *parent)
    : QObject(parent)
    , m_runtime(runtime)
    , m_channelHandler(new DesktopChannelHandler(this))
{
    m_screen = new ShellScreen(this);
    // Invoke, suspend and exiting are heard from before any content exists.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &Quaylight::onApplicationStateChanged);
}

Quaylight::~Quaylight()
{
    destroyWebView();
    if (m_launcher)
        delete m_launcher.data();
    if (m_window)
        delete m_window.data();
}

QQmlEngine *Quaylight::engine() const
{
    return m_movieEngine ? m_movieEngine->engine() : nullptr;
}

void Quaylight::registerWireClasses()
{
    WireClassRegistration::registerAll();
    registerXPathAlias();
}

void Quaylight::initLogging()
{
    qSetMessagePattern(QStringLiteral("%{time yyyy-MM-dd hh:mm:ss.zzz} %{category} %{type}: %{message}"));
    // The remoting and messaging categories log from info up, as every
    // category does; their debug lines (every record received) only with
    // --verbose or QT_LOGGING_RULES, which Qt applies over these rules.
    QLoggingCategory::setFilterRules(QCoreApplication::arguments().contains(QStringLiteral("--verbose"))
                                         ? QStringLiteral("quaylight.*.debug=true")
                                         : QStringLiteral("*.debug=false"));
}

QString Quaylight::getHttpSchemeFromWs(const QString &scheme)
{
    return scheme == QLatin1String("wss") ? QStringLiteral("https://") : QStringLiteral("http://");
}

namespace {
QString &lobbyUrlOverride()
{
    static QString url;
    return url;
}
} // namespace

void Quaylight::setBuiltInLobbyUrl(const QString &url)
{
    lobbyUrlOverride() = url;
}

QString Quaylight::builtInLobbyUrl()
{
    if (!lobbyUrlOverride().isNull())
        return lobbyUrlOverride();
    QString url = QStringLiteral("https://" QUAYLIGHT_LOBBY_HOST "/mobile/content_{0}.html");
    return url.replace(QStringLiteral("{0}"), QCoreApplication::applicationVersion());
}

// --- life cycle --------------------------------------------------------------

void Quaylight::onInvoke(const QStringList &arguments)
{
    const bool first = std::exchange(m_isFirstInvoke, false);
    if (arguments.isEmpty())
        return;
    const Checked<LauncherParams *> result = LaunchParamsReader::extractParams(arguments.first(), this);
    if (!result.ok()) {
        // The link itself is never logged: it carries the session.
        qCWarning(lcShell).noquote() << "the launch link is unusable:" << result.error;
        // A later start's broken link is anyone's to send: it must not end a running game.
        if (first) {
            noteExitStatus(Launcher::EXIT_ERR_COMMON);
            exitApp();
        }
        return;
    }
    if (!result.value)
        return;
    setParams(result.value);
    if (!first)
        exitApp();
}

void Quaylight::setParams(LauncherParams *params)
{
    if (m_params == params)
        return;
    m_params = params;
    Q_EMIT launcherParamsChanged();
}

QString Quaylight::versionCompatibilityError(const QString &runtimeVersion)
{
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
    runPlatformBranch();
}

void Quaylight::createWindow()
{
    if (m_window)
        return;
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
    m_movieEngine = new MovieEngine(nullptr, this);
    QQmlComponent component(engine(), QUrl(QStringLiteral("qrc:/Quaylight/Shell/qml/ShellWindow.qml")));
    QObject *root = component.createWithInitialProperties(
        {{QStringLiteral("shell"), QVariant::fromValue<QObject *>(this)},
         {QStringLiteral("screen"), QVariant::fromValue<QObject *>(m_screen)}});
    auto *window = qobject_cast<QQuickWindow *>(root);
    m_window = window;
    if (!window) {
        qCCritical(lcShell).noquote() << "the shell's window cannot be made:" << component.errorString();
        delete root;
        return;
    }
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership); // the app outlives its window
    m_window->installEventFilter(this);
    connect(window, &QQuickWindow::frameSwapped, this, [] {
        qCInfo(lcShell).noquote() << "the window shows its first frame after"
                                  << RuntimeFacts::current().uptimeMs() << "ms";
    }, Qt::SingleShotConnection);
    m_window->show();
}

void Quaylight::runPlatformBranch()
{
    try {
        if (Platform::isAndroid() || Platform::isIOS()) {
            launchGameOnAndroid();
        } else if (Platform::isWindows() || Platform::isLinux()) {
            // A link given at start plays on a desktop too: a browser's
            // scheme handler starts the app with one.
            if (m_params) {
                m_linkRoad = true;
                launchGameOnAndroid();
            } else {
                launchGameOnDesktop();
            }
        } else {
            failAndExit(UnknownPlatformText, true);
        }
    } catch (const std::exception &error) {
        failAndExit(UnableToLaunchText + QString::fromUtf8(error.what()));
    }
}

void Quaylight::onApplicationStateChanged(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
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
        m_wasActive = false;
        onSuspend();
        break;
    }
}

void Quaylight::onAppActivate()
{
    if (m_launcher)
        m_launcher->forceActiveFocus();
}

void Quaylight::onAppDeactivate()
{
    if (!Platform::isIOS())
        exitApp();
}

void Quaylight::onSuspend()
{
    if (Platform::isIOS())
        exitApp();
}

void Quaylight::onExiting()
{
    if (Platform::isIOS())
        exitApp();
}

bool Quaylight::onBackKey(int key)
{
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
    if (watched == m_window && event->type() == QEvent::KeyPress && m_failureHold && m_failureHold->isActive()) {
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
    QString text = utils::getResStr(&m_resources, Bundle, ErrorGameLaunchKey);
    showError(text.replace(QStringLiteral("{0}"), detail));
}

// --- roads ---------------------------------------------------------------------

void Quaylight::launchGameOnAndroid()
{
    if (m_launcher)
        return;
    m_backKeySubscribed = true;
    if (m_params) {
        startKeepAlive(m_params);
        launchGame(m_params);
        return;
    }
    createWebView(builtInLobbyUrl());
}

void Quaylight::launchGameOnDesktop()
{
    if (!BiDirLocalConnection::isSupported()) {
        showInfo(NoLocalChannelText);
        return;
    }
    showPreloader();
    if (!m_localConn) {
        m_localConn = new BiDirLocalConnection(BiDirLocalConnection::ROLE_SLAVE, m_channelHandler, LobbyProgramId,
                                               BiDirLocalConnection::DefaultBaseName, this);
        m_localConn->setOwnDomain(ApplicationId);
        connect(m_localConn, &BiDirLocalConnection::statusError, this, [this](int code) {
            showLaunchFailed(QStringLiteral("Unable to start game [code: %1]").arg(code));
        });
        auto report = [this](const QString &text) { showLaunchFailed(QStringLiteral("Unable to start game [%1]").arg(text)); };
        connect(m_localConn, &BiDirLocalConnection::securityError, this, report);
        connect(m_localConn, &BiDirLocalConnection::asyncError, this, report);
        m_localConn->listen();
    }
    m_localConn->send(QStringLiteral("ready"));
}

void Quaylight::onChannelLaunchGame(const QVariantList &arguments)
{
    // Anything but an object is as good as no parameters at all.
    if (arguments.isEmpty() || arguments.first().typeId() != QMetaType::QVariantMap) {
        showError(InvalidArgumentsText);
        return;
    }
    // The launch under way keeps its own parameters: a later object would
    // change where the running game exits to.
    if (m_exiting || m_launcher || m_walker) {
        qCInfo(lcShell) << "a launch is already under way; the lobby's new parameters are ignored";
        return;
    }
    setParams(new LauncherParams(arguments.first().toMap(), this));
    launchGame(m_params);
}

void Quaylight::onChannelCloseGame()
{
    exitApp();
}

void Quaylight::onChannelAreYouHere()
{
    if (m_localConn)
        m_localConn->send(QStringLiteral("ready"));
}
