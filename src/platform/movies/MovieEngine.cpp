#include "MovieEngine.h"

#include "MovieRootKey.h"
#include "platform/BinaryLoader.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace {
const char *const EngineProperty = "_quaylightMovieEngine";

// Qt keeps the movies' compiled QML in its own cache folder (the standard
// cache location's "qmlcache", which the gate never admits), named by the
// document's URL, and uses it while the movie's root stays the same. Without
// a stored key every root is new in each start, so the copies would never be
// read again and would only pile up: the cache is then left off. Qt reads
// the setting once, at the first compile in the process.
void keepCompiledMovies(bool rootsStable)
{
    if (!rootsStable && !qEnvironmentVariableIsSet("QML_DISABLE_DISK_CACHE"))
        qputenv("QML_DISABLE_DISK_CACHE", "1");
}
}

MovieEngine::MovieEngine(QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_policy(std::make_shared<MovieSandboxPolicy>())
    , m_interceptor(std::make_unique<MovieUrlInterceptor>(m_policy))
    , m_networkFactory(std::make_unique<MovieNetworkAccessFactory>(m_policy))
{
    bool stored = false;
    m_rootKey = MovieRootKey::load(MovieRootKey::defaultPath(), &stored);
    keepCompiledMovies(stored);
    if (!engine) {
        m_ownedEngine = std::make_unique<QQmlEngine>();
        engine = m_ownedEngine.get();
    } else if (!parent) {
        setParent(engine);
    }
    m_engine = engine;
    engine->addUrlInterceptor(m_interceptor.get());
    engine->setNetworkAccessManagerFactory(m_networkFactory.get());
    // Imports resolve only where the gate lets them: the launcher's own
    // modules (compiled in under qrc:/) and Qt's; not the program's folder.
    QStringList paths;
    for (const QString &path : engine->importPathList()) {
        if (path.startsWith(QStringLiteral("qrc:")) || path.startsWith(QLatin1Char(':')) || m_policy->allowsFile(path))
            paths << path;
    }
    paths.prepend(QStringLiteral("qrc:/"));
    engine->setImportPathList(paths);
    engine->setProperty(EngineProperty, QVariant::fromValue<QObject *>(this));
}

MovieEngine::~MovieEngine()
{
    if (m_ownedEngine) {
        m_ownedEngine.reset();
    } else if (m_engine) {
        m_engine->removeUrlInterceptor(m_interceptor.get());
        m_engine->setProperty(EngineProperty, QVariant());
    }
}

void MovieEngine::setNetworkRoots(const QList<QUrl> &roots)
{
    m_policy->setNetworkRoots(roots);
}

void MovieEngine::setLocalRoots(const QStringList &folders)
{
    m_policy->setLocalRoots(folders);
}

void MovieEngine::addImportFolder(const QString &folder)
{
    m_policy->addImportFolder(folder);
    if (m_engine)
        m_engine->addImportPath(folder);
}

QByteArray MovieEngine::digestOf(const QByteArray &bundle)
{
    return QCryptographicHash::hash(bundle, QCryptographicHash::Sha256);
}

QString MovieEngine::rootFor(const QByteArray &key, const QByteArray &bundleDigest)
{
    const QByteArray mac = QMessageAuthenticationCode::hash(bundleDigest, key, QCryptographicHash::Sha256);
    return QStringLiteral("/ql-movie/") + QString::fromLatin1(mac.toHex().left(32));
}

QString MovieEngine::acquireRoot(const QByteArray &bundleDigest)
{
    const QString root = rootFor(m_rootKey, bundleDigest);
    m_policy->addMovieRoot(root);
    return root;
}

void MovieEngine::releaseRoot(const QString &root)
{
    m_policy->removeMovieRoot(root);
}

MovieEngine *MovieEngine::of(QQmlEngine *engine)
{
    if (!engine)
        return nullptr;
    return qobject_cast<MovieEngine *>(engine->property(EngineProperty).value<QObject *>());
}

BinaryLoader *MovieEngine::makeLoader(QObject *parent) const
{
    if (!m_engine)
        return nullptr;
    return new UrlBinaryLoader(m_engine->networkAccessManager(), parent);
}
