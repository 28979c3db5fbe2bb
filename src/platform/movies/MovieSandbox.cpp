/*
 * Decides which URLs movie code may reach and turns the others away. allows() picks a check by
 * scheme: resources, files and network addresses each have their own, and the two for resources
 * and files share the list of allowed QML modules. The URL interceptor and the guarded network
 * manager both ask the same shared policy; the first answers a refusal with a URL that leads
 * nowhere, the second with a reply that fails. Setters and checks may run on different threads, so
 * they take one lock around the lists.
 */
#include "MovieSandbox.h"

#include "platform/LoggableUrl.h"
#include "platform/PlatformLogging.h"

#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Puts a folder in the form allowsFile() compares with, links resolved. A folder that does not
// exist has no canonical path and keeps its cleaned absolute one.
QString normalFolder(const QString &folder)
{
    QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

// Qt's graphical effects compile their shaders at run time into this cache
// folder and load them back by file URL; nothing a movie does writes there.
QString effectShaderCache()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                           + QStringLiteral("/_qt_QGfxShaderBuilder_") + QLatin1String(qVersion()));
}

// The slash keeps a neighbour with a longer name out: "/data/cache" admits "/data/cache/a.png" but
// not "/data/cache2/a.png".
bool isUnder(const QString &path, const QStringList &folders)
{
    for (const QString &folder : folders) {
        if (path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/')))
            return true;
    }
    return false;
}

// A reply that fails at once (on the next turn of the loop, as real ones do).
class RefusedReply final : public QNetworkReply
{
public:
    RefusedReply(const QNetworkRequest &request, QNetworkAccessManager::Operation op, QObject *parent)
        : QNetworkReply(parent)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(op);
        open(QIODevice::ReadOnly);
        setError(ContentAccessDenied, QStringLiteral("Access to %1 is not allowed").arg(loggableUrl(request.url())));
        setFinished(true);
        // The caller can connect only after it has been given the reply, so signals sent from the
        // constructor would be lost. With this as the context, the call is dropped if the reply is
        // deleted first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                Q_EMIT errorOccurred(ContentAccessDenied);
                Q_EMIT finished();
            },
            Qt::QueuedConnection);
    }
    // The reply is finished from the start, so there is nothing to cancel.
    void abort() override {}
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

class GuardedNetworkAccessManager final : public QNetworkAccessManager
{
public:
    GuardedNetworkAccessManager(std::shared_ptr<const MovieSandboxPolicy> policy, QObject *parent)
        : QNetworkAccessManager(parent)
        , m_policy(std::move(policy))
    {
    }

protected:
    // get(), post() and the like come through here, so the policy is asked before the base class
    // starts a transfer. The refused reply gets this manager as its parent, until the caller
    // deletes it.
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        if (!m_policy->allows(request.url())) {
            qCWarning(lcPlatform) << "Module network access refused:" << loggableUrl(request.url());
            return new RefusedReply(request, op, this);
        }
        return QNetworkAccessManager::createRequest(op, request, data);
    }

private:
    std::shared_ptr<const MovieSandboxPolicy> m_policy;
};

} // namespace

// Starts with no network, local or own import folders, so http URLs are refused until roots are
// set. The path of Qt's import folder is fixed here and does not change later.
MovieSandboxPolicy::MovieSandboxPolicy()
    : m_qtImports(normalFolder(QLibraryInfo::path(QLibraryInfo::QmlImportsPath)))
    , m_launcherResources{QStringLiteral("/Quaylight/")}
{
    setAllowedQmlModules(defaultQmlModules());
}

QStringList MovieSandboxPolicy::defaultQmlModules()
{
    // What a movie needs to draw, animate and lay out; nothing that stores
    // data, opens dialogs or lists folders (QtQuick.LocalStorage,
    // QtQuick.Dialogs, Qt.labs.*) is on the list.
    return {QStringLiteral("QtQml"), QStringLiteral("QtQml.Models"), QStringLiteral("QtQml.WorkerScript"),
            QStringLiteral("QtQuick"), QStringLiteral("QtQuick.Window"), QStringLiteral("QtQuick.Layouts"),
            QStringLiteral("QtQuick.Shapes"), QStringLiteral("QtQuick.Particles"),
            QStringLiteral("QtQuick.Controls.*"), QStringLiteral("QtQuick.Templates.*"),
            QStringLiteral("Qt5Compat.GraphicalEffects.*"), QStringLiteral("QtMultimedia")};
}

void MovieSandboxPolicy::setNetworkRoots(const QList<QUrl> &roots)
{
    QMutexLocker lock(&m_lock);
    // Cleared and refilled under one lock, so a check on another thread sees the old list or the
    // new one, never a half-filled one.
    m_networkRoots.clear();
    for (const QUrl &root : roots) {
        // A root without a host could match no http URL usefully and is dropped. Query and
        // fragment play no part in the comparison in allowsNetwork().
        if (root.isValid() && !root.host().isEmpty())
            m_networkRoots << root.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::NormalizePathSegments);
    }
}

QList<QUrl> MovieSandboxPolicy::networkRoots() const
{
    QMutexLocker lock(&m_lock);
    return m_networkRoots;
}

void MovieSandboxPolicy::setLocalRoots(const QStringList &folders)
{
    QMutexLocker lock(&m_lock);
    m_localRoots.clear();
    for (const QString &folder : folders) {
        if (!folder.isEmpty())
            m_localRoots << normalFolder(folder);
    }
}

QStringList MovieSandboxPolicy::localRoots() const
{
    QMutexLocker lock(&m_lock);
    return m_localRoots;
}

void MovieSandboxPolicy::addImportFolder(const QString &folder)
{
    QMutexLocker lock(&m_lock);
    // Adds to the list, unlike the setters, which replace theirs.
    m_importFolders << normalFolder(folder);
}

void MovieSandboxPolicy::setLauncherResourceRoots(const QStringList &roots)
{
    QMutexLocker lock(&m_lock);
    m_launcherResources.clear();
    for (QString root : roots) {
        // "Quaylight" becomes "/Quaylight/". An empty name becomes "/", which would admit every
        // resource, and is left out.
        root = QDir::cleanPath(QLatin1Char('/') + root);
        if (root != QLatin1String("/"))
            m_launcherResources << root + QLatin1Char('/');
    }
}

void MovieSandboxPolicy::setAllowedQmlModules(const QStringList &modules)
{
    QMutexLocker lock(&m_lock);
    m_modules.clear();
    m_moduleTrees.clear();
    for (const QString &module : modules) {
        // "QtQuick.Controls.*" loses its last two characters and goes to the trees as
        // "QtQuick/Controls"; "QtQuick" goes to the plain modules. A bare ".*" or a name with an
        // empty part, such as "A..B", is skipped.
        const bool tree = module.endsWith(QLatin1String(".*"));
        QString folder = tree ? module.chopped(2) : module;
        folder.replace(QLatin1Char('.'), QLatin1Char('/'));
        if (folder.isEmpty() || folder.contains(QLatin1String("//")))
            continue;
        (tree ? m_moduleTrees : m_modules) << folder;
    }
}

void MovieSandboxPolicy::addMovieRoot(const QString &root)
{
    QMutexLocker lock(&m_lock);
    // A new root starts at 0 and is counted to 1. Cleaning the path here and in removeMovieRoot()
    // makes both find the same entry, with or without a trailing slash.
    ++m_movieRoots[QDir::cleanPath(root)];
}

void MovieSandboxPolicy::removeMovieRoot(const QString &root)
{
    QMutexLocker lock(&m_lock);
    const auto it = m_movieRoots.find(QDir::cleanPath(root));
    // After two adds, the first remove leaves a count of 1 and the root stays; the second erases
    // it. A root that was not added is ignored.
    if (it != m_movieRoots.end() && --it.value() <= 0)
        m_movieRoots.erase(it);
}

// Called with the lock held.
bool MovieSandboxPolicy::allowsModuleFolder(const QString &relativeFolder) const
{
    // Must not lock again, as the mutex is not recursive. A plain "QtQuick" does not match
    // "QtQuick/LocalStorage", while the tree "QtQuick/Controls" also admits
    // "QtQuick/Controls/Basic".
    if (m_modules.contains(relativeFolder))
        return true;
    for (const QString &tree : m_moduleTrees) {
        if (relativeFolder == tree || relativeFolder.startsWith(tree + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool MovieSandboxPolicy::allowsFile(const QString &path) const
{
    QFileInfo info(path);
    // Resolve links and ".." before comparing, so neither leads out of a root.
    const QString canonical = info.canonicalFilePath();
    // A file that does not exist has no canonical path; probes for such files are judged by the
    // cleaned absolute path.
    const QString clean = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    QMutexLocker lock(&m_lock);
    if (isUnder(clean, m_importFolders) || isUnder(clean, m_localRoots))
        return true;
    if (clean == m_qtImports)
        return true; // the import folder itself, as an import path
    // Only shader files are admitted from this folder. It is normalized like the path, or a link
    // on the way to the cache would make the two differ.
    if (clean.endsWith(QLatin1String(".qsb")) && isUnder(clean, {normalFolder(effectShaderCache())}))
        return true;
    if (!isUnder(clean, {m_qtImports}))
        return false;
    // Only the files of allowed modules: their own folder, not a sub-module's.
    const QString folder = QFileInfo(clean).path();
    // The file "QtQuick/Shapes/qmldir" is judged by its folder, "QtQuick/Shapes". An entry lying
    // directly in the import folder belongs to no module and is refused.
    return folder != m_qtImports && allowsModuleFolder(QDir(m_qtImports).relativeFilePath(folder));
}

bool MovieSandboxPolicy::isInQtImports(const QString &path) const
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QMutexLocker lock(&m_lock);
    return isUnder(clean, {m_qtImports});
}

bool MovieSandboxPolicy::allowsResource(const QString &path) const
{
    // Folds ".." before the prefixes are compared: "/Quaylight/../other/a.qml" is judged as
    // "/other/a.qml".
    const QString clean = QDir::cleanPath(path);
    if (!clean.startsWith(QLatin1Char('/')))
        return false;
    QMutexLocker lock(&m_lock);
    // These roots end in a slash, so a plain prefix test is enough; the movie roots below are
    // stored without one and need it added.
    for (const QString &root : m_launcherResources) {
        if (clean.startsWith(root))
            return true;
    }
    for (auto it = m_movieRoots.cbegin(); it != m_movieRoots.cend(); ++it) {
        const QString &root = it.key();
        if (clean == root || clean.startsWith(root + QLatin1Char('/')))
            return true;
    }
    // Qt's own modules keep their QML compiled in under this prefix.
    static const QString qtResources = QStringLiteral("/qt-project.org/imports/");
    if (clean.startsWith(qtResources)) {
        // "/qt-project.org/imports/QtQuick/Controls/qmldir" gives the folder "QtQuick/Controls". A
        // file directly under the prefix gives "." and is refused.
        const QString folder = QFileInfo(clean.mid(qtResources.size())).path();
        return folder != QLatin1String(".") && allowsModuleFolder(folder);
    }
    return false;
}

bool MovieSandboxPolicy::allowsNetwork(const QUrl &url) const
{
    const QUrl clean = url.adjusted(QUrl::NormalizePathSegments);
    QMutexLocker lock(&m_lock);
    for (const QUrl &root : m_networkRoots) {
        if (clean.scheme() != root.scheme() || clean.host().compare(root.host(), Qt::CaseInsensitive) != 0
            || clean.port(-1) != root.port(-1))
            continue;
        // A root path "/games" admits itself and "/games/a.swf" but not "/games2". A root with no
        // path admits the whole host.
        const QString rootPath = root.path().endsWith(QLatin1Char('/')) ? root.path() : root.path() + QLatin1Char('/');
        if (clean.path() == root.path() || clean.path().startsWith(rootPath) || root.path().isEmpty())
            return true;
    }
    return false;
}

bool MovieSandboxPolicy::allows(const QUrl &url) const
{
    const QString scheme = url.scheme().toLower();
    // Only the path is checked further on, so a URL that also names a host is refused here; for
    // file URLs that rules out network shares.
    if (scheme == QLatin1String("qrc"))
        return url.host().isEmpty() && allowsResource(url.path());
    if (scheme == QLatin1String("data") || scheme == QLatin1String("image"))
        return true;
    if (scheme == QLatin1String("file"))
        return url.host().isEmpty() && allowsFile(url.toLocalFile());
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return allowsNetwork(url);
    // A bare path is resolved against its document before it gets here;
    // anything else (ftp:, unknown schemes) has no business in a module.
    return false;
}

QUrl MovieSandboxPolicy::refusedUrl()
{
    return QUrl(QStringLiteral("qrc:/quaylight-refused/"));
}

MovieUrlInterceptor::MovieUrlInterceptor(std::shared_ptr<const MovieSandboxPolicy> policy)
    : m_policy(std::move(policy))
{
}

QUrl MovieUrlInterceptor::intercept(const QUrl &url, DataType type)
{
    // Relative URLs pass, since they name no place until resolved. The refused URL passes too, or
    // it would be logged a second time if it came back.
    if (url.isEmpty() || url.isRelative() || url == MovieSandboxPolicy::refusedUrl() || m_policy->allows(url))
        return url;
    // Import resolution probes qmldir files on every import path; a probe is
    // no attack, but a module outside the allow-list is worth a warning.
    const bool probe = type == QmldirFile
        && !(url.isLocalFile() && m_policy->isInQtImports(url.toLocalFile()) && QFileInfo::exists(url.toLocalFile()));
    // Only a qmldir that exists in Qt's import folder counts as a real import of a module not
    // allowed, and is warned about. Other qmldir requests are part of the search and go to the
    // debug log.
    if (probe)
        qCDebug(lcPlatform) << "Module import path refused:" << loggableUrl(url);
    else
        qCWarning(lcPlatform) << "Module URL refused:" << loggableUrl(url);
    return MovieSandboxPolicy::refusedUrl();
}

MovieNetworkAccessFactory::MovieNetworkAccessFactory(std::shared_ptr<const MovieSandboxPolicy> policy)
    : m_policy(std::move(policy))
{
}

QNetworkAccessManager *MovieNetworkAccessFactory::create(QObject *parent)
{
    // The engine may call this from several threads; the managers share one policy, which does its
    // own locking.
    return new GuardedNetworkAccessManager(m_policy, parent);
}
