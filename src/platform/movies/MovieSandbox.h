#pragma once

#include <QList>
#include <QMutex>
#include <QStringList>
#include <QUrl>
#include <QtQml/QQmlAbstractUrlInterceptor>
#include <QtQml/QQmlNetworkAccessManagerFactory>

#include <memory>

// What module code may reach: qrc: resources (the movies and the launcher's
// own modules), files under Qt's QML import path and the allowed local roots
// (the cache), and network URLs under the allowed roots (the server root).
// The QML loader asks from its own thread, hence the lock.
class MovieSandboxPolicy
{
public:
    MovieSandboxPolicy();

    void setNetworkRoots(const QList<QUrl> &roots);
    QList<QUrl> networkRoots() const;
    void setLocalRoots(const QStringList &folders);
    void addImportFolder(const QString &folder);

    bool allowsFile(const QString &path) const;
    bool allowsNetwork(const QUrl &url) const;
    bool allows(const QUrl &url) const;

    // Where a refused URL is sent: a resource that does not exist, so every
    // kind of load fails with a plain "not found" error.
    static QUrl refusedUrl();

private:
    mutable QMutex m_lock;
    QList<QUrl> m_networkRoots;
    QStringList m_localRoots;
    QStringList m_importFolders;
};

class MovieUrlInterceptor final : public QQmlAbstractUrlInterceptor
{
public:
    explicit MovieUrlInterceptor(std::shared_ptr<const MovieSandboxPolicy> policy);
    QUrl intercept(const QUrl &url, DataType type) override;

private:
    std::shared_ptr<const MovieSandboxPolicy> m_policy;
};

// Gives the engine network managers that only reach what the policy allows.
class MovieNetworkAccessFactory final : public QQmlNetworkAccessManagerFactory
{
public:
    explicit MovieNetworkAccessFactory(std::shared_ptr<const MovieSandboxPolicy> policy);
    QNetworkAccessManager *create(QObject *parent) override;

private:
    std::shared_ptr<const MovieSandboxPolicy> m_policy;
};
