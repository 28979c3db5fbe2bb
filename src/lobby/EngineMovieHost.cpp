/*
 * Runs game movies through a MovieLoader and answers questions about their types from the bundle's
 * bytes. loadBytes() keeps the bytes and starts the loader, whose INIT and IO_ERROR events come
 * out as loaded and failed. The type queries go through bundle(), which parses the same bytes on
 * first use, while root() and stageSize() ask the loader.
 */
#include "lobby/EngineMovieHost.h"

#include "platform/Event.h"
#include "platform/movies/MovieBundle.h"
#include "platform/movies/MovieEngine.h"
#include "platform/movies/MovieLoader.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

GameMovie *EngineMovieHost::createMovie(bool, QObject *parent)
{
    return new EngineGameMovie(m_engine, parent);
}

EngineGameMovie::EngineGameMovie(MovieEngine *engine, QObject *parent)
    : GameMovie(parent)
    , m_engine(engine)
    , m_loader(new MovieLoader(engine, this))
{
    m_loader->addEventListener(
        MovieLoader::INIT, [this](Event &) { Q_EMIT loaded(); }, 0, this);
    m_loader->addEventListener(
        MovieLoader::IO_ERROR, [this](Event &) { Q_EMIT failed(m_loader->errorString()); }, 0, this);
}

const MovieBundle *EngineGameMovie::bundle() const
{
    // The flag is separate from m_bundle because a failed read leaves that empty too; without it,
    // bad bytes would be parsed again on every query.
    if (!m_bundleRead) {
        QString reason;
        m_bundle = MovieBundle::read(m_bytes, &reason);
        m_bundleRead = true;
    }
    return m_bundle ? &*m_bundle : nullptr;
}

void EngineGameMovie::loadBytes(const QByteArray &bytes)
{
    m_bytes = bytes;
    // Makes the next bundle() call parse the new bytes. A pointer obtained from bundle() earlier
    // must not be used beyond that.
    m_bundleRead = false;
    m_loader->loadBytes(bytes);
}

void EngineGameMovie::unload()
{
    // The bytes and the parsed bundle stay, so definitionNames() can still answer afterwards.
    m_loader->unload();
}

QObject *EngineGameMovie::root() const
{
    return m_loader->root();
}

QSizeF EngineGameMovie::stageSize() const
{
    const MovieManifest &manifest = m_loader->manifest();
    return {manifest.stageWidth, manifest.stageHeight};
}

std::optional<QStringList> EngineGameMovie::definitionNames(QString *error) const
{
    const MovieBundle *bundle = this->bundle();
    if (!bundle) {
        *error = UnknownTypeError;
        return std::nullopt;
    }
    return bundle->typeNames();
}

std::optional<QStringList> EngineGameMovie::soundRegistry(const QString &registryId) const
{
    // A document named after the registry id lists the module's types in
    // its "soundRegistry" property.
    const MovieBundle *bundle = this->bundle();
    // No value means there is no registry document or the engine is gone; a document that can't be
    // instantiated gives an empty list instead.
    if (!bundle || !bundle->contains(registryId + QStringLiteral(".qml")) || !m_engine)
        return std::nullopt;
    QQmlComponent component(m_engine->engine(), QUrl(m_loader->resourceRoot().toString() + registryId + QStringLiteral(".qml")),
                            QQmlComponent::PreferSynchronous);
    // The object is needed just to read one property; the list is copied out before unique_ptr
    // deletes it.
    std::unique_ptr<QObject> object(component.isReady() ? component.create() : nullptr);
    if (!object)
        return QStringList();
    return object->property("soundRegistry").toStringList();
}

std::optional<QVariant> EngineGameMovie::resolve(const QString &typeName, QString *error) const
{
    const MovieBundle *bundle = this->bundle();
    QString path = typeName;
    // The type name game.ui.Reel is looked up as game/ui/Reel.qml.
    path.replace(u'.', u'/');
    path += QStringLiteral(".qml");
    if (bundle && bundle->contains(path))
        return QVariant(QUrl(m_loader->resourceRoot().toString() + path));
    // Callers must tell three results apart: a URL for a type with a document, a null QVariant for
    // one that is only declared, and no value, with the error set, for an unknown one.
    if (bundle && bundle->manifest().types.contains(typeName))
        return QVariant(); // declared, but no document: not a class
    *error = QStringLiteral("Type %1 is not defined in the module").arg(typeName);
    return std::nullopt;
}
