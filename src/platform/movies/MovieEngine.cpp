#include "MovieEngine.h"

#include "BinaryLoader.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {
const char *const EngineProperty = "_quaylightMovieEngine";

// Every movie root is new (see nextRoot), so compiled copies written to
// disk would never be read again and would only pile up. The launcher's own
// QML is compiled into the program and does not depend on that cache.
void disableMovieDiskCache()
{
    if (!qEnvironmentVariableIsSet("QML_DISABLE_DISK_CACHE"))
        qputenv("QML_DISABLE_DISK_CACHE", "1");
}
}

MovieEngine::MovieEngine(QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , m_policy((disableMovieDiskCache(), std::make_shared<MovieSandboxPolicy>()))
    , m_interceptor(std::make_unique<MovieUrlInterceptor>(m_policy))
    , m_networkFactory(std::make_unique<MovieNetworkAccessFactory>(m_policy))
{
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
    return QCryptographicHash::hash(bundle, QCryptographicHash::Sha256).toHex().left(32);
}

QString MovieEngine::nextRoot(const QByteArray &bundle)
{
    return nextRootFor(digestOf(bundle));
}

QString MovieEngine::nextRootFor(const QByteArray &digest)
{
    quint64 secret[2];
    QRandomGenerator::system()->fillRange(secret);
    const QByteArray random = QByteArray(reinterpret_cast<const char *>(secret), sizeof secret).toHex();
    const QString root = QStringLiteral("/ql-movie/%1-%2-%3")
                             .arg(m_nextRoot++)
                             .arg(QString::fromLatin1(digest), QString::fromLatin1(random));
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
