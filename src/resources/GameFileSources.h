#pragma once

#include "platform/BinaryLoaderFactory.h"
#include "platform/LoadOrigins.h"

#include <QPointer>
#include <QString>
#include <QUrl>

class CasinoAppConfig;

// Where the files of one game come from: the root (the launcher's own
// files) and the game folder as bases, each kind's version query, the
// origins a file may be fetched from, and the class of downloader.
class GameFileSources
{
public:
    GameFileSources(const QString &rootUrl, const QString &gameUrl)
        : m_rootUrl(rootUrl)
        , m_gameUrl(gameUrl)
    {
    }

    // Shared by every loader and the loading-screen clips; the plain URL
    // loader unless the app entry installs the cache.
    static BinaryLoaderFactory &loaderFactory();
    static void setLoaderFactory(BinaryLoaderFactory factory);

    QString rootUrl() const { return m_rootUrl; }
    QString gameUrl() const { return m_gameUrl; }
    void setGameUrl(const QString &url) { m_gameUrl = url; }
    void setGamesLocation(const QString &url) { m_gamesLocation = url; }
    CasinoAppConfig *appConfig() const { return m_appConfig; }
    void setAppConfig(CasinoAppConfig *config) { m_appConfig = config; }

    // A common file's path joins the root, a game file's the game folder
    // (an absolute path stays as it is).
    QString sourceUrl(const QString &relativeUrl, bool common) const;
    // The source URL with the version query "v" of its kind.
    QUrl downloadUrl(const QString &source, bool common) const;
    LoadOrigins origins() const;

private:
    QString version(bool common) const;

    QString m_rootUrl;
    QString m_gameUrl;
    QString m_gamesLocation;
    QPointer<CasinoAppConfig> m_appConfig;
};
