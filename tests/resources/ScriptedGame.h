#pragma once

#include "platform/BinaryLoader.h"
#include "resources/GameMovieHost.h"

#include <QList>
#include <QPointer>
#include <QUrl>

// A downloader the test drives by hand: every instance is listed in
// started() in order of load(), and the test completes or fails each one.
class ScriptedLoader : public BinaryLoader
{
    Q_OBJECT

public:
    using BinaryLoader::BinaryLoader;
    ~ScriptedLoader() override;

    void load(const QUrl &url) override;
    void cancel() override { m_cancelled = true; }

    QUrl url() const { return m_url; }
    bool isCancelled() const { return m_cancelled; }
    void finish(const QByteArray &bytes, qint64 total = -1);
    void fail(const QString &error) { Q_EMIT failed(error); }
    void report(qint64 loaded, qint64 total) { Q_EMIT progress(loaded, total); }

    static QList<QPointer<ScriptedLoader>> &started();
    // The started loader whose URL path ends with tail; nullptr when none.
    static ScriptedLoader *find(const QString &tail);
    // Paths (without the host) of every started load, in order.
    static QStringList startedPaths();
    static BinaryLoaderFactory factory();

private:
    QUrl m_url;
    bool m_cancelled = false;
};

// Movies from text: "types:A,B$C" lists a type module's definitions,
// "registry:<id>=X,Y" adds a registry class, "fail" fails the load, and
// "unknown" is no module at all. Names starting "missing" do not resolve,
// names starting "iface" are definitions that are not classes.
class ScriptedMovie : public GameMovie
{
    Q_OBJECT

public:
    using GameMovie::GameMovie;

    void loadBytes(const QByteArray &bytes) override;
    void unload() override { m_unloaded = true; }
    QObject *root() const override { return m_loadedOnce ? const_cast<ScriptedMovie *>(this) : nullptr; }
    std::optional<QStringList> definitionNames(QString *error) const override;
    std::optional<QStringList> soundRegistry(const QString &registryId) const override;
    std::optional<QVariant> resolve(const QString &typeName, QString *error) const override;

    bool isUnloaded() const { return m_unloaded; }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    bool m_unloaded = false;
    bool m_loadedOnce = false;
};

class ScriptedMovieHost : public GameMovieHost
{
public:
    GameMovie *createMovie(bool typeModule, QObject *parent) override;
    QList<QPointer<ScriptedMovie>> movies;
    QList<bool> kinds;
};
