#pragma once

#include <QByteArray>
#include <QObject>
#include <QSizeF>
#include <QStringList>
#include <QVariant>

#include <optional>

// One compiled movie that the resource loader loads from plain bytes: the
// game's main movie or a type module. Reports loaded() or failed() once,
// after loadBytes() returns.
class GameMovie : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void loadBytes(const QByteArray &bytes) = 0;
    // Stops the movie and releases it.
    virtual void unload() = 0;
    virtual QObject *root() const = 0;
    // The stage size the movie declares; empty when it declares none.
    virtual QSizeF stageSize() const { return {}; }

    // Type modules, once loaded: the definition names the module reader
    // lists in the bytes (nullopt with *error for bytes that are no module).
    virtual std::optional<QStringList> definitionNames(QString *error) const = 0;
    // The list a registry class of that name declares, when the class exists.
    virtual std::optional<QStringList> soundRegistry(const QString &registryId) const = 0;
    // The class behind a type name; an invalid QVariant for a definition that
    // is not a class; nullopt with *error when the name does not resolve.
    virtual std::optional<QVariant> resolve(const QString &typeName, QString *error) const = 0;

Q_SIGNALS:
    void loaded();
    void failed(const QString &error);
};

// Makes the movies of one game load.
class GameMovieHost
{
public:
    virtual ~GameMovieHost() = default;
    // typeModule: its types go into the shared class domain.
    virtual GameMovie *createMovie(bool typeModule, QObject *parent) = 0;
};
