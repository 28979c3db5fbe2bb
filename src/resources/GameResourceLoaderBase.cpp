#include "resources/GameResourceLoaderBase.h"

#include "platform/LoggableUrl.h"
#include "platform/ProgressEvent.h"
#include "platform/RuntimeFacts.h"
#include "resources/GameMovieHost.h"
#include "resources/GameResourceLoaderEvent.h"
#include "resources/ResourcesLogging.h"
#include "utils/ErrorEvent.h"

#include <QUrl>

namespace {
QString withoutQuery(const QString &url)
{
    return loggableUrl(QUrl(url));
}
} // namespace

GameResourceLoaderBase::GameResourceLoaderBase(const QString &rootUrl, const QString &mainSwfUrl,
                                               const QString &gameUrl, const QString &urlParam, int simLoadingLimit,
                                               QObject *parent)
    : EventDispatcher(parent)
    , m_sources(rootUrl, gameUrl)
    , m_mainSwfUrl(mainSwfUrl)
    , m_urlParam(urlParam)
    , m_queue(simLoadingLimit)
{
    m_queue.setHooks({[this](const GameDescription::Module &module) {
        return startDownload(module.url, false, module.name,
                             module.extractsTypes() ? Kind::TypeModule : Kind::ByteModule);
    }});
    m_files.setHooks({[this](quint64 generation) { return alive(generation); },
                      [this](const QObject *key, qint64 loaded, qint64 total) { recordProgress(key, loaded, total); },
                      [this](BinaryLoader *loader, const QByteArray &bytes) { onDownloaded(loader, bytes); },
                      [this](GameMovie *movie, bool typeModule) { onMovieLoaded(movie, typeModule); },
                      [this](const QString &type, const QString &text) { fail(type, text); }});
    m_decryption.setHooks({[this] { return useAsyncDecrypt(); },
                           [this](const QString &type, const QString &text) { fail(type, text); },
                           [this](BinaryLoader *loader, const QString &text) { failWithCopyDropped(loader, text); }});
}

GameResourceLoaderBase::~GameResourceLoaderBase()
{
    m_generation++;
    cleanUp();
}

bool GameResourceLoaderBase::useAsyncDecrypt() const
{
    return FileDecryption::backgroundRoadOffered(m_useAsyncDecrypt);
}

BinaryLoader *GameResourceLoaderBase::createLoader()
{
    return GameFileSources::loaderFactory()(this);
}

QString GameResourceLoaderBase::getSourceUrl(const QString &relativeUrl, bool isCommonRes) const
{
    return m_sources.sourceUrl(relativeUrl, isCommonRes);
}

QVariant GameResourceLoaderBase::getModules() const
{
    return m_tables.getModules();
}

QVariant GameResourceLoaderBase::getSounds() const
{
    return m_tables.getSounds();
}

QObject *GameResourceLoaderBase::gameApplication() const
{
    return m_mainMovie ? m_mainMovie->root() : nullptr;
}

const ModuleInfo *GameResourceLoaderBase::getModuleInfo(const QObject *key) const
{
    return m_files.getModuleInfo(key);
}

void GameResourceLoaderBase::load()
{
    if (m_phase != Phase::Idle)
        return; // one load per loader
    m_phase = Phase::Loading;
    m_tables.open();
    ++m_generation;
    m_queue.reset();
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
    m_files.startDownload(createLoader(), {name, source, relativeUrl, kind == Kind::TypeModule}, kind,
                          m_sources.downloadUrl(source, common), m_generation);
    return true;
}

void GameResourceLoaderBase::onDownloaded(BinaryLoader *loader, const QByteArray &bytes)
{
    const LoadsInFlight::Entry *entry = m_files.find(loader);
    if (!entry)
        return;
    const quint64 generation = m_generation;
    const ModuleInfo info = entry->info;
    const qint64 total = entry->total > 0 ? entry->total : bytes.size();
    switch (entry->kind) {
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
        recordProgress(loader, bytes.size(), total);
        decryptThen(loader, bytes, [this, loader](const QByteArray &plain) { onByteModule(loader, plain); });
        break;
    case Kind::TypeModule: {
        queueStep();
        if (!alive(generation))
            return;
        GameMovie *movie = startMovie(info, true, loader);
        if (!movie)
            return;
        recordProgress(loader, bytes.size(), total);
        decryptThen(loader, bytes,
                    [this, loader, movie](const QByteArray &plain) { onTypeModule(loader, movie, plain); });
        break;
    }
    }
}

void GameResourceLoaderBase::decryptThen(BinaryLoader *loader, QByteArray bytes,
                                         std::function<void(const QByteArray &)> consume)
{
    const LoadsInFlight::Entry *entry = m_files.find(loader);
    if (!entry)
        return;
    const quint64 generation = m_generation;
    m_decryption.decryptThen(
        loader, entry->info.url, entry->total, std::move(bytes),
        [this, loader, generation] { return alive(generation) && m_files.contains(loader); }, std::move(consume));
}

void GameResourceLoaderBase::failWithCopyDropped(BinaryLoader *loader, const QString &text)
{
    LoadsInFlight::dropCopy(loader);
    fail(ErrorEvent::IoError, text);
}

void GameResourceLoaderBase::onDescription(BinaryLoader *loader, const QByteArray &plain)
{
    const quint64 generation = m_generation;
    if (const QString error = m_description.read(plain); !error.isEmpty()) {
        failWithCopyDropped(loader, error);
        return;
    }
    if (m_mainSwfUrl.isEmpty())
        m_mainSwfUrl = description().mainSwfPath();
    // Held to the end of the step: a large list freed at once made the heap
    // shrink and grow again at every module download that followed.
    const QList<GameDescription::Module> listed = description().modules();
    m_progress.countModules(listed, RuntimeFacts::current().version().left(3) != QLatin1String("IOS"));
    Q_EMIT descriptionChanged();
    GameResourceLoaderEvent xmlLoaded(GameResourceLoaderEvent::LOAD_XML_COMPLETED);
    dispatchEvent(xmlLoaded);
    if (!alive(generation))
        return;
    LoadsInFlight::keepCopy(loader);
    // Listeners have had their say; from here on the list is walked once.
    m_queue.setModules(description().modules());
    if (!startDownload(m_mainSwfUrl, true, QStringLiteral("main"), Kind::MainMovie))
        return;
    queueStep();
    if (alive(generation))
        removeEntry(loader);
}

void GameResourceLoaderBase::queueStep()
{
    const quint64 generation = m_generation;
    m_queue.queueStep([this, generation] { return alive(generation); });
}

GameMovie *GameResourceLoaderBase::startMovie(const ModuleInfo &info, bool typeModule, BinaryLoader *source)
{
    if (!m_movieHost) {
        fail(ErrorEvent::IoError, QStringLiteral("No movie host to load %1").arg(withoutQuery(info.url)));
        return nullptr;
    }
    GameMovie *movie = m_movieHost->createMovie(typeModule, this);
    m_files.startMovie(movie, info, typeModule, source, m_generation);
    return movie;
}

void GameResourceLoaderBase::onMovieLoaded(GameMovie *movie, bool typeModule)
{
    if (typeModule) {
        onTypeMovieLoaded(movie);
        return;
    }
    m_files.keepMovieCopy(movie);
    removeEntry(movie);
}

void GameResourceLoaderBase::onMainMovie(BinaryLoader *loader, const QByteArray &plain)
{
    const LoadsInFlight::Entry *entry = m_files.find(loader);
    if (!entry)
        return;
    GameMovie *movie = startMovie(entry->info, false, loader);
    if (!movie)
        return;
    m_mainMovie = movie;
    movie->loadBytes(plain);
    removeEntry(loader);
}

void GameResourceLoaderBase::onByteModule(BinaryLoader *loader, const QByteArray &plain)
{
    const LoadsInFlight::Entry *entry = m_files.find(loader);
    if (!entry)
        return;
    const ModuleInfo info = entry->info;
    if (info.name == GameDescription::ExtraConfigName) {
        QString error;
        if (!m_description.decodeExtraConfig(plain, &error)) {
            failWithCopyDropped(loader, error);
            return;
        }
        Q_EMIT descriptionChanged();
    } else if (const QString clash = m_tables.addModule(info, plain); !clash.isEmpty()) {
        fail(ErrorEvent::IoError, clash);
        return;
    }
    LoadsInFlight::keepCopy(loader);
    removeEntry(loader);
}

void GameResourceLoaderBase::onTypeModule(BinaryLoader *loader, GameMovie *movie, const QByteArray &plain)
{
    movie->loadBytes(plain);
    removeEntry(loader);
}

void GameResourceLoaderBase::onTypeMovieLoaded(GameMovie *movie)
{
    QString error;
    if (!m_tables.fillTypes(*movie, m_files.getModuleInfo(movie)->url, &error)) {
        // Ends the load here: the table is gone after fail().
        fail(QStringLiteral("error"), error);
        return;
    }
    m_files.keepMovieCopy(movie);
    removeEntry(movie);
}

void GameResourceLoaderBase::recordProgress(const QObject *key, qint64 loaded, qint64 total)
{
    const ModuleInfo *info = m_files.getModuleInfo(key);
    if (info && info->isXml())
        return;
    const double percent = m_phase == Phase::Loading && info ? m_progress.recordProgress(*info, loaded, total) : 100.0;
    ProgressEvent event(percent, 100.0);
    dispatchEvent(event);
}

void GameResourceLoaderBase::removeEntry(const QObject *key)
{
    if (m_files.remove(key) && m_phase == Phase::Loading) {
        m_phase = Phase::Ended;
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
    if (m_phase != Phase::Loading)
        return;
    m_phase = Phase::Failing;
    onError(type, text);
    if (m_phase == Phase::Failing)
        m_phase = Phase::Loading; // an override kept the load going
}

void GameResourceLoaderBase::onError(const QString &type, const QString &text)
{
    if (m_phase != Phase::Loading && m_phase != Phase::Failing)
        return;
    qCWarning(lcResources) << "Game load failed:" << text;
    cleanUp();
    m_phase = Phase::Ended;
    auto *payload = new ErrorEvent(type, text, ErrorEvent::NetworkError, this);
    GameResourceLoaderEvent failed(GameResourceLoaderEvent::LOAD_FAILED, QVariant::fromValue<QObject *>(payload));
    dispatchEvent(failed);
}

void GameResourceLoaderBase::cleanUp()
{
    if (!m_tables.isOpen())
        return;
    ++m_generation;
    if (m_phase == Phase::Loading || m_phase == Phase::Failing)
        m_phase = Phase::Idle; // a load stopped before its end may start again
    m_files.cancelAll();
    m_description.clear();
    m_queue.clear();
    m_tables.close();
    m_mainMovie = nullptr;
    m_progress.clearRecords();
    Q_EMIT descriptionChanged();
}
