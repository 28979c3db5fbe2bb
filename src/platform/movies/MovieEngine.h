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

    // The resource root of a movie with these bytes ("/ql-movie/<32 hex>"),
    // admitted by the sandbox until every acquireRoot() of it is released.
    // The root is the bundle's digest keyed with the installation's secret
    // (MovieRootKey): the same bytes get the same root in every start, so
    // the engine's disk cache keeps their compiled QML, another bundle never
    // gets it, and no other movie can work it out, since the gate cannot
    // tell which movie asks for a URL.
    QString acquireRoot(const QByteArray &bundleDigest);
    void releaseRoot(const QString &root);
    // The root that key and digest make (thread-safe, pure).
    static QString rootFor(const QByteArray &key, const QByteArray &bundleDigest);
    // The digest of a bundle's bytes (thread-safe: a pool thread computes it).
    static QByteArray digestOf(const QByteArray &bundle);

    // The MovieEngine that configured engine, if any.
    static MovieEngine *of(QQmlEngine *engine);

private:
    std::shared_ptr<MovieSandboxPolicy> m_policy;
    std::unique_ptr<MovieUrlInterceptor> m_interceptor;
    std::unique_ptr<MovieNetworkAccessFactory> m_networkFactory;
    std::unique_ptr<QQmlEngine> m_ownedEngine; // destroyed before the gate above
    QPointer<QQmlEngine> m_engine;
    QByteArray m_rootKey;
};
