#pragma once

#include <QList>
#include <QMutex>
#include <QHash>
#include <QStringList>
#include <QUrl>
#include <QtQml/QQmlAbstractUrlInterceptor>
#include <QtQml/QQmlNetworkAccessManagerFactory>

#include <memory>

// What module code may reach, asked for every URL the shared engine loads
// or a module's network access requests:
// - qrc: the resource roots of the movies loaded now (each registered under
//   a root keyed with the installation's secret, so no movie can name
//   another's), the
//   launcher's own QML (its modules and shared skins, "/Quaylight/" unless
//   set), and Qt's compiled-in QML of the allowed modules;
// - file: the allowed QML modules under Qt's import folder, the launcher's
//   own import folders, and the local roots (the cache);
// - http(s): URLs under the network roots (the server root, the host of the
//   games' location);
// - data: and image: (inline data and the launcher's image providers).
// Everything else is refused. The launcher sets the network and local roots
// when it knows them (setNetworkRoots, setLocalRoots); the movie loader adds
// and removes movie roots. The QML loader asks from its own thread, hence
// the lock.
class MovieSandboxPolicy
{
public:
    MovieSandboxPolicy();

    // Replace the roots (an empty list allows none).
    void setNetworkRoots(const QList<QUrl> &roots);
    QList<QUrl> networkRoots() const;
    void setLocalRoots(const QStringList &folders);
    QStringList localRoots() const;
    // A folder of the launcher's own QML modules, admitted whole.
    void addImportFolder(const QString &folder);

    // Resource paths ("/Quaylight/") of the launcher's own QML.
    void setLauncherResourceRoots(const QStringList &roots);
    // The Qt QML modules a movie may import, as import names; a name ending
    // in ".*" admits the module with all of its sub-modules
    // ("QtQuick.Controls.*"), a plain name only the module itself.
    void setAllowedQmlModules(const QStringList &modules);
    static QStringList defaultQmlModules();

    // The resource root of a movie loaded now ("/ql-movie/..."), and its
    // end. A movie loaded twice shares its root: the root stays admitted
    // until each add has its remove.
    void addMovieRoot(const QString &root);
    void removeMovieRoot(const QString &root);

    bool allowsFile(const QString &path) const;
    bool allowsNetwork(const QUrl &url) const;
    bool allowsResource(const QString &path) const;
    bool allows(const QUrl &url) const;
    // Whether path lies in Qt's QML import folder (refusals there are worth a warning).
    bool isInQtImports(const QString &path) const;

    // Where a refused URL is sent: a resource that does not exist, so every
    // kind of load fails with a plain "not found" error.
    static QUrl refusedUrl();

private:
    bool allowsModuleFolder(const QString &relativeFolder) const;

    mutable QMutex m_lock;
    QList<QUrl> m_networkRoots;
    QStringList m_localRoots;
    QStringList m_importFolders;  // the launcher's own, admitted whole
    QString m_qtImports;          // Qt's QML import folder
    QStringList m_launcherResources;
    QStringList m_modules;        // "QtQuick/Controls" and the like
    QStringList m_moduleTrees;    // the same, sub-modules included
    QHash<QString, int> m_movieRoots; // root, movies loaded under it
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
