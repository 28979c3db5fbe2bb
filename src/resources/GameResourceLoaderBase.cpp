#include "resources/GameResourceLoaderBase.h"

#include "config/CasinoAppConfig.h"
#include "http/NetworkAccess.h"
#include "platform/LoggableUrl.h"
#include "platform/ProgressEvent.h"
#include "platform/RuntimeFacts.h"
#include "resources/CachedUrlLoader.h"
#include "resources/DecryptEvents.h"
#include "resources/GameMovieHost.h"
#include "resources/GameResourceLoaderEvent.h"
#include "resources/PoolJob.h"
#include "resources/ResourceLimits.h"
#include "resources/ResourcesLogging.h"
#include "resources/TypeRegistry.h"
#include "resources/XmlObjectDecoder.h"
#include "utils/ErrorEvent.h"
#include "utils/PathUtils.h"

#include <QUrl>

#include <algorithm>

namespace {
QString withoutQuery(const QString &url)
{
    return loggableUrl(QUrl(url));
}
} // namespace

namespace {
// The plain loader on the thread's one network manager (keep-alive, time-out).
BinaryLoaderFactory plainLoader()
{
    return [](QObject *parent) -> BinaryLoader * { return new UrlBinaryLoader(NetworkAccess::manager(), parent); };
}
} // namespace

BinaryLoaderFactory &GameResourceLoaderBase::loaderFactory()
{
    static BinaryLoaderFactory factory = plainLoader();
    return factory;
}

BinaryLoaderFactory GameResourceLoaderBase::loaderClass() { return loaderFactory(); }

void GameResourceLoaderBase::setLoaderClass(BinaryLoaderFactory factory)
{
    loaderFactory() = factory ? std::move(factory) : plainLoader();
}

GameResourceLoaderBase::GameResourceLoaderBase(const QString &rootUrl, const QString &mainSwfUrl, const QString &gameUrl,
                                               const QString &urlParam, int simLoadingLimit, QObject *parent)
    : EventDispatcher(parent)
    , m_rootUrl(rootUrl)
    , m_mainSwfUrl(mainSwfUrl)
    , m_gameUrl(gameUrl)
    , m_urlParam(urlParam)
    , m_simLoadingLimit(simLoadingLimit)
{
}

GameResourceLoaderBase::~GameResourceLoaderBase()
{
    m_generation++;
    cleanUp();
}

namespace {
QString platform()
{
    return RuntimeFacts::current().version().left(3);
}
} // namespace

bool GameResourceLoaderBase::useAsyncDecrypt() const
{
    // Background decryption is not offered on these platforms.
    const QString code = platform();
    if (code == QLatin1String("AND") || code == QLatin1String("LNX") || code == QLatin1String("IOS"))
        return false;
    return m_useAsyncDecrypt && RuntimeFacts::current().workersSupported();
}

BinaryLoader *GameResourceLoaderBase::createLoader()
{
    return loaderFactory()(this);
}

QString GameResourceLoaderBase::getSourceUrl(const QString &relativeUrl, bool isCommonRes) const
{
    return PathUtils::joinIfTailRel(isCommonRes ? m_rootUrl : m_gameUrl, relativeUrl);
}

LoadOrigins GameResourceLoaderBase::origins() const
{
    // The description is fetched from the game's folder: that is its origin.
    return LoadOrigins({QUrl(m_rootUrl), QUrl(m_gamesLocation), QUrl(m_gameUrl)});
}

QString GameResourceLoaderBase::version(bool common) const
{
    if (!m_appConfig)
        return QStringLiteral("0");
    return common ? m_appConfig->flexFrontendCacheVer() : m_appConfig->gameCacheVer();
}

QVariant GameResourceLoaderBase::getModules() const
{
    return m_hasTables ? QVariant(m_modules) : QVariant();
}

QVariant GameResourceLoaderBase::getSounds() const
{
    return m_hasTables ? QVariant(m_typeLib) : QVariant();
}

QObject *GameResourceLoaderBase::gameApplication() const
{
    return m_mainMovie ? m_mainMovie->root() : nullptr;
}

const ModuleInfo *GameResourceLoaderBase::getModuleInfo(const QObject *key) const
{
    const auto it = m_loaders.find(key);
    return it == m_loaders.end() ? nullptr : &it->second.info;
}

void GameResourceLoaderBase::load()
{
    if (m_active || m_finished)
        return; // one load per loader
    m_active = true;
    m_hasTables = true;
    ++m_generation;
    m_currentlyLoading = 1;
    m_lastLoadingModuleIdx = 0;
    startDownload(GAME_XML_NAME, false, QStringLiteral("xml"), Kind::Description);
}

bool GameResourceLoaderBase::startDownload(const QString &relativeUrl, bool common, const QString &name, Kind kind)
{
    const QString source = getSourceUrl(relativeUrl, common);
    // Game files come from the game's own servers only: a description must
    // not make the launcher read local files, other schemes, or code from
    // any origin it names.
    if (const QString refused = origins().refusal(QUrl(source)); !refused.isEmpty()) {
        fail(ErrorEvent::SecurityError, refused);
        return false;
    }
    BinaryLoader *loader = createLoader();
    // A copy is kept only once its file has loaded: one that fails would
    // fail every later start as well.
    if (auto *cached = qobject_cast<CachedUrlLoader *>(loader))
        cached->setStoreOnlyWhenKept(true);
    Entry entry;
    entry.info = {name, source, relativeUrl, kind == Kind::TypeModule, ++m_lastInfoId};
    entry.kind = kind;
    entry.download = loader;
    m_loaders[loader] = entry;
    const quint64 generation = m_generation;
    connect(loader, &BinaryLoader::progress, this, [this, loader, generation](qint64 done, qint64 total) {
        if (!alive(generation))
            return;
        const auto it = m_loaders.find(loader);
        if (it == m_loaders.end())
            return;
        it->second.total = total;
        if (std::max(done, total) > ResourceLimits::maxFileBytes()) {
            failTooLarge(it->second.info);
            return;
        }
        if (it->second.kind != Kind::Description)
            recordProgress(loader, done, total);
    });
    connect(loader, &BinaryLoader::complete, this, [this, loader, generation](const QByteArray &bytes) {
        if (!alive(generation))
            return;
        if (const auto it = m_loaders.find(loader); it != m_loaders.end() && bytes.size() > ResourceLimits::maxFileBytes()) {
            failTooLarge(it->second.info);
            return;
        }
        onDownloaded(loader, bytes);
    });
    connect(loader, &BinaryLoader::failed, this, [this, loader, generation](const QString &error) {
        if (alive(generation) && m_loaders.count(loader))
            fail(ErrorEvent::IoError, error);
    });
    loader->load(QUrl(PathUtils::addParam(source, QStringLiteral("v"), version(common))));
    return true;
}

void GameResourceLoaderBase::onDownloaded(BinaryLoader *loader, const QByteArray &bytes)
{
    const auto it = m_loaders.find(loader);
    if (it == m_loaders.end())
        return;
    const quint64 generation = m_generation;
    switch (it->second.kind) {
    case Kind::Description:
        decryptThen(loader, bytes, [this, loader](const QByteArray &plain) { onDescription(loader, plain); });
        break;
    case Kind::MainMovie:
        queueStep();
        if (!alive(generation))
            return;
        decryptThen(loader, bytes, [this, loader](const QByteArray &plain) { onMainMovie(loader, plain); });
        break;
    case Kind::ByteModule:
        queueStep();
        if (!alive(generation))
            return;
        recordProgress(loader, bytes.size(), it->second.total > 0 ? it->second.total : bytes.size());
        decryptThen(loader, bytes, [this, loader](const QByteArray &plain) { onByteModule(loader, plain); });
        break;
    case Kind::TypeModule: {
        queueStep();
        if (!alive(generation))
            return;
        GameMovie *movie = startMovie(it->second.info, true, loader);
        if (!movie)
            return;
        recordProgress(loader, bytes.size(), it->second.total > 0 ? it->second.total : bytes.size());
        decryptThen(loader, bytes, [this, loader, movie](const QByteArray &plain) { onTypeModule(loader, movie, plain); });
        break;
    }
    }
}

void GameResourceLoaderBase::decryptThen(BinaryLoader *loader, QByteArray bytes,
                                         std::function<void(const QByteArray &)> consume)
{
    const auto it = m_loaders.find(loader);
    if (it == m_loaders.end())
        return;
    if (!Decryptor::needDecryption()) {
        consume(bytes);
        return;
    }
    const QString phrase = Decryptor::resourcePhrase(it->second.info.url);
    if (it->second.total > AsyncDecryptThreshold && RuntimeFacts::current().workersSupported()) {
        decryptOnWorker(loader, phrase, std::move(bytes), std::move(consume));
        return;
    }
    QString error;
    const std::optional<QByteArray> plain = Decryptor::decryptBuffer(phrase, bytes, &error);
    if (!plain) {
        failWithCopyDropped(loader, error);
        return;
    }
    consume(*plain);
}

void GameResourceLoaderBase::failTooLarge(const ModuleInfo &info)
{
    fail(ErrorEvent::IoError, QStringLiteral("%1 is larger than the limit of %2 bytes")
                                  .arg(withoutQuery(info.url))
                                  .arg(ResourceLimits::maxFileBytes()));
}

namespace {
struct DecryptJob
{
    std::optional<QByteArray> plain;
    QString error;
};
} // namespace

void GameResourceLoaderBase::decryptOnWorker(BinaryLoader *loader, const QString &phrase, QByteArray bytes,
                                             std::function<void(const QByteArray &)> consume)
{
    // The job owns its bytes and touches nothing of the loader; its result
    // comes back to this thread, where a load that ended meanwhile ignores it.
    const quint64 generation = m_generation;
    const bool backgroundRoad = useAsyncDecrypt();
    runOnPool(
        this,
        [phrase, bytes = std::move(bytes)]() mutable {
            DecryptJob job;
            job.plain = Decryptor::decryptResource(phrase, std::move(bytes), &job.error);
            return job;
        },
        [this, loader, generation, backgroundRoad, consume = std::move(consume)](DecryptJob job) {
            if (!alive(generation) || !m_loaders.count(loader))
                return;
            if (!job.plain) {
                if (backgroundRoad)
                    fail(DecryptFaultEvent::FAULT, QStringLiteral("A game file could not be decrypted"));
                else
                    failWithCopyDropped(loader, job.error);
                return;
            }
            consume(*job.plain);
        });
}

void GameResourceLoaderBase::failWithCopyDropped(BinaryLoader *loader, const QString &text)
{
    // A cached copy that cannot be used would fail every later load too.
    if (auto *cached = qobject_cast<CachedUrlLoader *>(loader); cached && cached->isServedFromCache())
        cached->discardCopy();
    fail(ErrorEvent::IoError, text);
}

void GameResourceLoaderBase::keepCopy(BinaryLoader *loader)
{
    if (auto *cached = qobject_cast<CachedUrlLoader *>(loader))
        cached->keepCopy();
}

void GameResourceLoaderBase::onDescription(BinaryLoader *loader, const QByteArray &plain)
{
    const quint64 generation = m_generation;
    Checked<GameDescription> parsed = GameDescription::parse(plain);
    if (!parsed.ok()) {
        failWithCopyDropped(loader, parsed.error);
        return;
    }
    m_description = parsed.value;
    if (m_mainSwfUrl.isEmpty())
        m_mainSwfUrl = m_description.mainSwfPath();

    const QList<GameDescription::Module> modules = m_description.modules();
    m_modulesNum = int(std::count_if(modules.cbegin(), modules.cend(), [](const GameDescription::Module &m) {
        return !ModuleInfo{QString(), m.url, QString()}.isXml();
    }));
    if (platform() != QLatin1String("IOS"))
        m_modulesNum += 1; // the main movie
    Q_EMIT descriptionChanged();
    GameResourceLoaderEvent xmlLoaded(GameResourceLoaderEvent::LOAD_XML_COMPLETED);
    dispatchEvent(xmlLoaded);
    if (!alive(generation))
        return;
    keepCopy(loader);
    // Listeners have had their say; from here on the list is walked once.
    m_queue = m_description.modules();
    if (!startDownload(m_mainSwfUrl, true, QStringLiteral("main"), Kind::MainMovie))
        return;
    queueStep();
    if (alive(generation))
        removeEntry(loader);
}

void GameResourceLoaderBase::queueStep()
{
    if (m_currentlyLoading > 0)
        --m_currentlyLoading;
    const quint64 generation = m_generation;
    while (alive(generation)) {
        if (m_lastLoadingModuleIdx >= m_queue.size() || m_currentlyLoading >= m_simLoadingLimit)
            break;
        const GameDescription::Module module = m_queue.at(m_lastLoadingModuleIdx);
        ++m_lastLoadingModuleIdx;
        ++m_currentlyLoading;
        if (!startDownload(module.url, false, module.name, module.extractsTypes() ? Kind::TypeModule : Kind::ByteModule))
            return;
    }
}

GameMovie *GameResourceLoaderBase::startMovie(const ModuleInfo &info, bool typeModule, BinaryLoader *source)
{
    if (!m_movieHost) {
        fail(ErrorEvent::IoError, QStringLiteral("No movie host to load %1").arg(withoutQuery(info.url)));
        return nullptr;
    }
    GameMovie *movie = m_movieHost->createMovie(typeModule, this);
    Entry entry;
    entry.info = typeModule ? ModuleInfo{QStringLiteral("tswf"), info.url, info.relativeUrl, true}
                            : ModuleInfo{QStringLiteral("mswf"), QString(), QString(), false};
    entry.kind = typeModule ? Kind::TypeModule : Kind::MainMovie;
    entry.movie = movie;
    if (auto *cached = qobject_cast<CachedUrlLoader *>(source)) {
        if (cached->isServedFromCache())
            entry.dropCopy = [cache = cached->cache(), url = cached->request().toString()] { cache.removeFromCache(url); };
        else
            entry.keepCopy = cached->copyKeeper();
    }
    m_loaders[movie] = entry;
    const quint64 generation = m_generation;
    connect(movie, &GameMovie::failed, this, [this, movie, generation](const QString &error) {
        const auto it = m_loaders.find(movie);
        if (!alive(generation) || it == m_loaders.end())
            return;
        if (it->second.dropCopy)
            it->second.dropCopy();
        fail(ErrorEvent::IoError, error);
    });
    connect(movie, &GameMovie::loaded, this, [this, movie, typeModule, generation] {
        if (!alive(generation) || !m_loaders.count(movie))
            return;
        if (typeModule) {
            onTypeMovieLoaded(movie);
            return;
        }
        if (const auto it = m_loaders.find(movie); it->second.keepCopy)
            it->second.keepCopy();
        removeEntry(movie);
    });
    return movie;
}

void GameResourceLoaderBase::onMainMovie(BinaryLoader *loader, const QByteArray &plain)
{
    const auto it = m_loaders.find(loader);
    if (it == m_loaders.end())
        return;
    GameMovie *movie = startMovie(it->second.info, false, loader);
    if (!movie)
        return;
    m_mainMovie = movie;
    movie->loadBytes(plain);
    removeEntry(loader);
}

void GameResourceLoaderBase::onByteModule(BinaryLoader *loader, const QByteArray &plain)
{
    const auto it = m_loaders.find(loader);
    if (it == m_loaders.end())
        return;
    const ModuleInfo info = it->second.info;
    if (info.name == GameDescription::ExtraConfigName) {
        QString error;
        const QVariant tree = XmlObjectDecoder::decode(plain, &error);
        if (!tree.isValid()) {
            failWithCopyDropped(loader, error);
            return;
        }
        m_extraGameConfig = tree;
        Q_EMIT descriptionChanged();
    } else {
        const QString extension = info.extension();
        // Names and extensions share one dictionary: a clash would silently
        // replace a module by an extension's table or the other way round.
        const QString clash = m_extensionKeys.contains(info.name) ? info.name
                              : (m_nameKeys.contains(extension) || extension == info.name) ? extension
                                                                                             : QString();
        if (!clash.isNull()) {
            fail(ErrorEvent::IoError,
                 QStringLiteral("Module name \"%1\" is also the file extension of a module").arg(clash));
            return;
        }
        m_nameKeys.insert(info.name);
        m_extensionKeys.insert(extension);
        m_modules.insert(info.name, plain);
        // Edited in place: copying the table out and back made every module
        // of a common extension cost as much as all before it.
        QVariant &group = m_modules[extension];
        if (group.metaType().id() != QMetaType::QVariantMap)
            group = QVariantMap();
        static_cast<QVariantMap *>(group.data())->insert(info.name, plain);
    }
    keepCopy(loader);
    removeEntry(loader);
}

void GameResourceLoaderBase::onTypeModule(BinaryLoader *loader, GameMovie *movie, const QByteArray &plain)
{
    movie->loadBytes(plain);
    removeEntry(loader);
}

void GameResourceLoaderBase::onTypeMovieLoaded(GameMovie *movie)
{
    const auto it = m_loaders.find(movie);
    QString error;
    if (!TypeRegistry::fill(m_typeLib, *movie, it->second.info.url, &error)) {
        // Ends the load here: the table is gone after fail().
        fail(QStringLiteral("error"), error);
        return;
    }
    if (it->second.keepCopy)
        it->second.keepCopy();
    removeEntry(movie);
}

void GameResourceLoaderBase::recordProgress(const QObject *key, qint64 loaded, qint64 total)
{
    const auto it = m_loaders.find(key);
    if (it != m_loaders.end() && it->second.info.isXml())
        return;
    double percent = 100.0;
    if (m_active && it != m_loaders.end()) {
        // An unknown size counts as nothing yet, never as NaN. The sum is kept
        // up to date, so a load of many files stays linear.
        const double fraction = total > 0 ? double(std::clamp(loaded, qint64(0), total)) / double(total) : 0.0;
        double &recorded = m_progressInfo[it->second.info.id];
        m_progressSum += fraction - recorded;
        recorded = fraction;
        percent = m_modulesNum > 0 ? m_progressSum / m_modulesNum * 100.0 : 0.0;
        percent = std::clamp(percent, 0.0, 100.0);
    }
    ProgressEvent event(percent, 100.0);
    dispatchEvent(event);
}

void GameResourceLoaderBase::removeEntry(const QObject *key)
{
    const auto it = m_loaders.find(key);
    if (it == m_loaders.end())
        return;
    if (it->second.download)
        it->second.download->deleteLater();
    m_loaders.erase(it);
    if (m_loaders.empty() && m_active) {
        m_active = false;
        m_finished = true;
        GameResourceLoaderEvent done(GameResourceLoaderEvent::LOAD_COMPLETED);
        dispatchEvent(done);
    }
}

void GameResourceLoaderBase::failLoad(const QString &text, const QString &type)
{
    fail(type, text);
}

void GameResourceLoaderBase::fail(const QString &type, const QString &text)
{
    if (!m_active || m_failing)
        return;
    m_failing = true;
    onError(type, text);
    m_failing = false;
}

void GameResourceLoaderBase::onError(const QString &type, const QString &text)
{
    if (!m_active)
        return;
    qCWarning(lcResources) << "Game load failed:" << text;
    cleanUp();
    m_finished = true;
    auto *payload = new ErrorEvent(type, text, ErrorEvent::NetworkError, this);
    GameResourceLoaderEvent failed(GameResourceLoaderEvent::LOAD_FAILED, QVariant::fromValue<QObject *>(payload));
    dispatchEvent(failed);
}

void GameResourceLoaderBase::cleanUp()
{
    if (!m_hasTables)
        return;
    ++m_generation;
    m_active = false;
    auto loaders = std::move(m_loaders);
    m_loaders.clear();
    for (auto &[key, entry] : loaders) {
        Q_UNUSED(key);
        if (entry.movie) {
            entry.movie->unload();
            entry.movie->deleteLater();
        }
        if (entry.download) {
            entry.download->disconnect(this);
            entry.download->cancel();
            entry.download->deleteLater();
        }
    }
    m_description.clear();
    m_queue.clear();
    m_hasTables = false;
    m_modules.clear();
    m_nameKeys.clear();
    m_extensionKeys.clear();
    m_typeLib.clear();
    m_mainMovie = nullptr;
    m_progressInfo.clear();
    m_progressSum = 0;
    Q_EMIT descriptionChanged();
}
