/*
 * Builds a Quick window around one launcher and turns the launcher's own events into the Qt
 * signals unloaded and loadFailed. Construction runs in a fixed order: types are registered, the
 * view's engine is configured, and only then is the launcher created inside the view. Callers fill
 * a LauncherParams with fillLaunchValues, pass it to start, and can then look up the running game
 * by object name.
 */
#include "DemoHost.h"

#include "config/MvUrlUtils.h"
#include "lobby/launcher/GameUnloadedEvent.h"
#include "lobby/launcher/Launcher.h"
#include "platform/movies/MovieEngine.h"
#include "transport/WireClassRegistration.h"
#include "utils/LaunchKeys.h"
#include "utils/LauncherParams.h"

#include <QQmlEngine>
#include <QQuickItem>

// These are the registration functions Qt's build generates for each QML module, named after its
// URI. They must be declared at global scope; inside the namespace below they would name different
// functions and fail to link.
void qml_register_types_Quaylight_Platform_Core();
void qml_register_types_Quaylight_Platform();
void qml_register_types_Quaylight_Transport();
void qml_register_types_Quaylight_Controls();
void qml_register_types_Quaylight_Lobby();

namespace {
// Depth-first search that tests the item itself before its children and returns the first match,
// or null. It follows childItems(), the visual tree, because an item's QObject parent can differ
// from its visual one.
QObject *findByName(QQuickItem *item, const QString &name)
{
    if (!item)
        return nullptr;
    if (item->objectName() == name)
        return item;
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children) {
        if (QObject *found = findByName(child, name))
            return found;
    }
    return nullptr;
}
} // namespace

void DemoHost::registerTypes()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    qml_register_types_Quaylight_Platform_Core();
    qml_register_types_Quaylight_Platform();
    qml_register_types_Quaylight_Transport();
    qml_register_types_Quaylight_Controls();
    qml_register_types_Quaylight_Lobby();
    WireClassRegistration::registerAll();
}

DemoHost::DemoHost(QObject *parent)
    : QObject(parent), m_view(std::make_unique<QQuickView>())
{
    registerTypes();
    m_view->resize(1024, 700);
    m_view->setColor(Qt::black);
    // Constructed on the view's engine before the launcher exists, so the launcher never meets an
    // unconfigured engine.
    m_movies = std::make_unique<MovieEngine>(m_view->engine());
    m_launcher = new Launcher(m_view->contentItem());
    // An item created in C++ has no QML context of its own; this gives the launcher the root
    // context, through which its engine can be found.
    QQmlEngine::setContextForObject(m_launcher, m_view->engine()->rootContext());
    // The launcher has no anchors, so its size is copied from the view once now and again on every
    // width or height change.
    auto fit = [this] {
        if (m_launcher)
            m_launcher->setSize(m_view->size());
    };
    fit();
    connect(m_view.get(), &QQuickWindow::widthChanged, this, fit);
    connect(m_view.get(), &QQuickWindow::heightChanged, this, fit);
    m_launcher->events()->addEventListener(GameUnloadedEvent::UNLOADED, [this](Event &e) {
        Q_EMIT unloaded(static_cast<GameUnloadedEvent &>(e).exitCode());
    }, 0, this);
    m_launcher->events()->addEventListener(Launcher::LOAD_FAILED, [this](Event &) { Q_EMIT loadFailed(); }, 0, this);
}

DemoHost::~DemoHost()
{
    // The launcher sits under the view's content item and would otherwise die with the view.
    // Members are destroyed in reverse order, so m_movies would be gone by then; deleting the
    // launcher here lets it go while both still exist.
    delete m_launcher.data();
}

void DemoHost::fillLaunchValues(LauncherParams *params, QString root, const QString &endpoint, const QString &session,
                                const QString &sign, const QString &content)
{
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    params->setValue(LaunchKeys::Type, LaunchKeys::TypeSylvara);
    params->setValue(LaunchKeys::ServerUrl, root);
    params->setValue(LaunchKeys::GamesLocation, root + QStringLiteral("games"));
    params->setValue(LaunchKeys::EndpointUri, endpoint);
    params->setValue(LaunchKeys::SessionId, session);
    params->setValue(LaunchKeys::Sign, sign);
    params->setValue(LaunchKeys::Content, content);
    // Currency and profile are defaults only: a value already in params stays, while the values
    // above are overwritten.
    if (!params->contains(LaunchKeys::Currency))
        params->setValue(LaunchKeys::Currency, QStringLiteral("EUR"));
    if (!params->contains(LaunchKeys::Profile))
        params->setValue(LaunchKeys::Profile, LaunchKeys::DefaultProfile);
    MvUrlUtils::setRootUrl(root);
}

void DemoHost::start(LauncherParams *params)
{
    m_view->show();
    m_launcher->start(params);
}

QObject *DemoHost::findGame(const QString &objectName) const
{
    return findByName(m_view->contentItem(), objectName);
}
