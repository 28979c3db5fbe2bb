/*
 * Stands in for downloads and game movies, so that tests decide when each one ends and with what
 * content. A loader records its URL and adds itself to a list shared by the process; the test
 * looks it up there and drives its signals by hand. A movie keeps the bytes it is given, reports
 * the result on a later turn of the event loop, and answers queries by searching those bytes as
 * text.
 */
#include "ScriptedGame.h"

ScriptedLoader::~ScriptedLoader() = default;

QList<QPointer<ScriptedLoader>> &ScriptedLoader::started()
{
    // One list for the whole process, which nothing here empties. The guarded pointers turn null
    // when a loader is deleted, so entries must be checked before use.
    static QList<QPointer<ScriptedLoader>> list;
    return list;
}

void ScriptedLoader::load(const QUrl &url)
{
    m_url = url;
    started().append(this);
}

void ScriptedLoader::finish(const QByteArray &bytes, qint64 total)
{
    // A negative total means unknown and is replaced by the size, so the progress reads as
    // finished before complete() follows.
    Q_EMIT progress(bytes.size(), total < 0 ? bytes.size() : total);
    Q_EMIT complete(bytes);
}

ScriptedLoader *ScriptedLoader::find(const QString &tail)
{
    // The earliest live match wins, even when the same path was loaded again later.
    for (const auto &loader : started()) {
        if (loader && loader->url().path().endsWith(tail))
            return loader;
    }
    return nullptr;
}

QStringList ScriptedLoader::startedPaths()
{
    QStringList paths;
    // A deleted loader keeps its place in the list, so positions still match the order of the
    // loads.
    for (const auto &loader : started())
        paths << (loader ? loader->url().path() + QLatin1Char('?') + loader->url().query() : QStringLiteral("<gone>"));
    return paths;
}

BinaryLoaderFactory ScriptedLoader::factory()
{
    return [](QObject *parent) -> BinaryLoader * { return new ScriptedLoader(parent); };
}

void ScriptedMovie::loadBytes(const QByteArray &bytes)
{
    m_bytes = bytes;
    // Queued, so the caller can connect after loadBytes() returns; with the movie as context, the
    // call is dropped if the movie is deleted first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_bytes.startsWith("fail")) {
                Q_EMIT failed(QStringLiteral("The movie's root document failed"));
                return;
            }
            m_loadedOnce = true;
            Q_EMIT loaded();
        },
        Qt::QueuedConnection);
}

std::optional<QStringList> ScriptedMovie::definitionNames(QString *error) const
{
    for (const QByteArray &part : m_bytes.split(';')) {
        if (part.startsWith("types:"))
            return QString::fromUtf8(part.mid(6)).split(u',', Qt::SkipEmptyParts);
    }
    *error = QStringLiteral("Error #2124: Loaded file is an unknown type.");
    return std::nullopt;
}

std::optional<QStringList> ScriptedMovie::soundRegistry(const QString &registryId) const
{
    const QByteArray marker = "registry:" + registryId.toUtf8() + "=";
    for (const QByteArray &part : m_bytes.split(';')) {
        if (part.startsWith(marker))
            return QString::fromUtf8(part.mid(marker.size())).split(u',', Qt::SkipEmptyParts);
    }
    return std::nullopt;
}

std::optional<QVariant> ScriptedMovie::resolve(const QString &typeName, QString *error) const
{
    if (typeName.startsWith(QLatin1String("missing"))) {
        *error = QStringLiteral("Type %1 is not defined in the module").arg(typeName);
        return std::nullopt;
    }
    // An empty value with no error: the name exists but is no class, unlike the nullopt above.
    if (typeName.startsWith(QLatin1String("iface")))
        return QVariant();
    return QVariant(QStringLiteral("class:") + typeName);
}

GameMovie *ScriptedMovieHost::createMovie(bool typeModule, QObject *parent)
{
    auto *movie = new ScriptedMovie(parent);
    movies.append(movie);
    // Kept in step with movies: the same index describes the same movie.
    kinds.append(typeModule);
    return movie;
}
