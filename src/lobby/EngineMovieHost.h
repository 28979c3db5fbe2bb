#pragma once

#include "platform/movies/MovieBundle.h"
#include "resources/GameMovieHost.h"

#include <QPointer>

#include "platform/movies/MovieEngine.h"
class MovieLoader;

// Game movies in the launcher's one QML engine: the bytes are a compiled
// movie bundle, its QML documents are its types, and a type module's types
// are registered in the engine so every later movie sees them.
class EngineMovieHost : public GameMovieHost
{
public:
    explicit EngineMovieHost(MovieEngine *engine) : m_engine(engine) {}
    GameMovie *createMovie(bool typeModule, QObject *parent) override;

private:
    QPointer<MovieEngine> m_engine;
};

class EngineGameMovie : public GameMovie
{
    Q_OBJECT

public:
    EngineGameMovie(MovieEngine *engine, QObject *parent);

    void loadBytes(const QByteArray &bytes) override;
    void unload() override;
    QObject *root() const override;
    QSizeF stageSize() const override;
    std::optional<QStringList> definitionNames(QString *error) const override;
    std::optional<QStringList> soundRegistry(const QString &registryId) const override;
    std::optional<QVariant> resolve(const QString &typeName, QString *error) const override;

    static inline const QString UnknownTypeError = QStringLiteral("Error #2124: Loaded file is an unknown type.");

private:
    const MovieBundle *bundle() const;

    QPointer<MovieEngine> m_engine;
    MovieLoader *m_loader = nullptr;
    QByteArray m_bytes;
    mutable std::optional<MovieBundle> m_bundle; // read once, on first use
    mutable bool m_bundleRead = false;
};
