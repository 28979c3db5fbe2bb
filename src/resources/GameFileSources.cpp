#include "resources/GameFileSources.h"

#include "config/CasinoAppConfig.h"
#include "http/NetworkAccess.h"
#include "platform/BinaryLoader.h"
#include "utils/PathUtils.h"

namespace {
// The plain loader on the thread's one network manager (keep-alive, time-out).
BinaryLoaderFactory plainLoader()
{
    return [](QObject *parent) -> BinaryLoader * { return new UrlBinaryLoader(NetworkAccess::manager(), parent); };
}
} // namespace

BinaryLoaderFactory &GameFileSources::loaderFactory()
{
    static BinaryLoaderFactory factory = plainLoader();
    return factory;
}

void GameFileSources::setLoaderFactory(BinaryLoaderFactory factory)
{
    loaderFactory() = factory ? std::move(factory) : plainLoader();
}

QString GameFileSources::sourceUrl(const QString &relativeUrl, bool common) const
{
    return PathUtils::joinIfTailRel(common ? m_rootUrl : m_gameUrl, relativeUrl);
}

QUrl GameFileSources::downloadUrl(const QString &source, bool common) const
{
    return QUrl(PathUtils::addParam(source, QStringLiteral("v"), version(common)));
}

LoadOrigins GameFileSources::origins() const
{
    // The description is fetched from the game's folder: that is its origin.
    return LoadOrigins({QUrl(m_rootUrl), QUrl(m_gamesLocation), QUrl(m_gameUrl)});
}

QString GameFileSources::version(bool common) const
{
    if (!m_appConfig)
        return QStringLiteral("0");
    return common ? m_appConfig->flexFrontendCacheVer() : m_appConfig->gameCacheVer();
}
