#pragma once

#include "MovieSandbox.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <memory>

class BinaryLoader;

// The one place that creates or configures "the" QML engine in which the
// launcher runs its compiled movies: the URL gate, the guarded network access
// and the import paths. Modules loaded into it share the launcher's types.
class MovieEngine : public QObject
{
    Q_OBJECT

public:
    // Configures engine (not owned; this object then lives as its child), or
    // creates and owns a new engine when engine is null.
    explicit MovieEngine(QQmlEngine *engine = nullptr, QObject *parent = nullptr);
    ~MovieEngine() override;

    QQmlEngine *engine() const { return m_engine; }

    // What modules may reach; the launcher sets its roots here (or through
    // the two forwarders below) once it knows the server and the cache.
    MovieSandboxPolicy &policy() { return *m_policy; }
    const MovieSandboxPolicy &policy() const { return *m_policy; }

    // The server root(s) and the cache folder(s) that modules may reach.
    void setNetworkRoots(const QList<QUrl> &roots);
    QList<QUrl> networkRoots() const { return m_policy->networkRoots(); }
    void setLocalRoots(const QStringList &folders);
    // A folder of the launcher's own QML modules, admitted like Qt's own.
    void addImportFolder(const QString &folder);
    bool allows(const QUrl &url) const { return m_policy->allows(url); }

    // A plain downloader through the engine's guarded network access: it
    // reaches only what the policy lets modules reach, under the transfer
    // time-out. Owned by parent.
    BinaryLoader *makeLoader(QObject *parent) const;

    // A fresh resource root for one loaded movie
    // ("/ql-movie/7-<digest>-<random>"), admitted by the sandbox until
    // releaseRoot(). The digest keeps another bundle's compiled code from
    // ever being served for it; the random part keeps every other movie from
    // naming it, since the gate cannot tell which movie asks for a URL.
    QString nextRoot(const QByteArray &bundle);
    QString nextRootFor(const QByteArray &digest);
    void releaseRoot(const QString &root);
    // The digest part of a root (thread-safe: a pool thread computes it).
    static QByteArray digestOf(const QByteArray &bundle);

    // The MovieEngine that configured engine, if any.
    static MovieEngine *of(QQmlEngine *engine);

private:
    std::shared_ptr<MovieSandboxPolicy> m_policy;
    std::unique_ptr<MovieUrlInterceptor> m_interceptor;
    std::unique_ptr<MovieNetworkAccessFactory> m_networkFactory;
    std::unique_ptr<QQmlEngine> m_ownedEngine; // destroyed before the gate above
    QPointer<QQmlEngine> m_engine;
    int m_nextRoot = 1;
};
