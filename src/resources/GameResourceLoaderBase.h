#pragma once

#include "config/CasinoAppConfig.h"
#include "platform/BinaryLoader.h"
#include "platform/EventDispatcher.h"
#include "platform/LoadOrigins.h"
#include "resources/Decryptor.h"
#include "resources/FileDecryption.h"
#include "resources/GameDescription.h"
#include "resources/GameDescriptionLoad.h"
#include "resources/GameFileSources.h"
#include "resources/GameMovieHost.h"
#include "resources/LoadProgress.h"
#include "resources/LoadsInFlight.h"
#include "resources/ModuleInfo.h"
#include "resources/ModuleQueue.h"
#include "resources/ModuleTables.h"
#include "utils/ErrorEvent.h"

#include <QPointer>

#include <functional>

// Fetches everything one game needs: the description "game.xml", the main
// movie and the modules it lists, each under a versioned URL, decrypted,
// through the cache where the caching loader is installed. Modules start in
// document order, at most simLoadingLimit at once beside the main movie.
// Byte modules are kept for the game, type modules fill the type registry.
// Reports "progress", then exactly one "loadCompleted" or "loadFailed".
//
// Failing the load: every failure, the loader's own and a listener's, goes
// through one error step. A listener of any of the loader's events (C++ or
// script) calls failLoad() to end the load, also in the middle of the
// dispatch: the loader cleans up, raises "loadFailed" once with an
// ErrorEvent payload, and skips whatever the interrupted step had left to do
// (a failed "loadXMLCompleted" fetches no module). A thrown exception would
// only be logged by the dispatcher, so listeners never throw to fail a load.
// After "loadCompleted" or the first "loadFailed" every further call is
// ignored. Subclasses override onError() to see or extend every failure.
//
// The loader wires the steps together; the description, the module queue,
// the progress figure, the decryption and the game's tables each live in a
// collaborator of their own.
class GameResourceLoaderBase : public EventDispatcher
{
    Q_OBJECT
    Q_PROPERTY(QString gameUrl READ gameUrl WRITE setGameUrl)
    Q_PROPERTY(bool useAsyncDecrypt READ useAsyncDecrypt WRITE setUseAsyncDecrypt)
    Q_PROPERTY(bool isCache READ isCache CONSTANT)
    Q_PROPERTY(QVariant extraGameConfig READ extraGameConfig NOTIFY descriptionChanged)
    Q_PROPERTY(QObject *gameApplication READ gameApplication NOTIFY descriptionChanged)
    Q_PROPERTY(QString loadingClipUrl READ loadingClipUrl NOTIFY descriptionChanged)
    Q_PROPERTY(bool loadingClipOverriden READ loadingClipOverriden NOTIFY descriptionChanged)
    Q_PROPERTY(double loadingClipMaxScale READ loadingClipMaxScale NOTIFY descriptionChanged)
    Q_PROPERTY(bool loadingClipFullscreen READ loadingClipFullscreen NOTIFY descriptionChanged)
    Q_PROPERTY(bool loadingClipLoop READ loadingClipLoop NOTIFY descriptionChanged)
    Q_PROPERTY(QString readyClipUrl READ readyClipUrl NOTIFY descriptionChanged)
    Q_PROPERTY(bool readyClipOverriden READ readyClipOverriden NOTIFY descriptionChanged)
    Q_PROPERTY(bool readyClipFullscreen READ readyClipFullscreen NOTIFY descriptionChanged)
    Q_PROPERTY(double readyClipMaxScale READ readyClipMaxScale NOTIFY descriptionChanged)
    Q_PROPERTY(bool launchGameOnReadyComplete READ launchGameOnReadyComplete NOTIFY descriptionChanged)
    Q_PROPERTY(bool hideReadyOnComplete READ hideReadyOnComplete NOTIFY descriptionChanged)
    Q_PROPERTY(double paddingH READ paddingH NOTIFY descriptionChanged)
    Q_PROPERTY(double paddingV READ paddingV NOTIFY descriptionChanged)
    Q_PROPERTY(QString progressBarVAlign READ progressBarVAlign NOTIFY descriptionChanged)
    Q_PROPERTY(QString progressBarHAlign READ progressBarHAlign NOTIFY descriptionChanged)
    Q_PROPERTY(QString progressBarVOffset READ progressBarVOffset NOTIFY descriptionChanged)
    Q_PROPERTY(QString progressBarHOffset READ progressBarHOffset NOTIFY descriptionChanged)
    Q_PROPERTY(QString buttonsPanelVAlign READ buttonsPanelVAlign NOTIFY descriptionChanged)
    Q_PROPERTY(QString buttonsPanelHAlign READ buttonsPanelHAlign NOTIFY descriptionChanged)
    Q_PROPERTY(QString buttonsPanelVOffset READ buttonsPanelVOffset NOTIFY descriptionChanged)
    Q_PROPERTY(QString buttonsPanelHOffset READ buttonsPanelHOffset NOTIFY descriptionChanged)

public:
    static inline const QString GAME_XML_NAME = QStringLiteral("game.xml");
    static constexpr qint64 AsyncDecryptThreshold = FileDecryption::AsyncDecryptThreshold;

    // The class of downloader for every file, shared with the loading-screen
    // clips; the plain URL loader unless the app entry installs the cache.
    static BinaryLoaderFactory loaderClass() { return GameFileSources::loaderFactory(); }
    static void setLoaderClass(BinaryLoaderFactory factory) { GameFileSources::setLoaderFactory(std::move(factory)); }

    GameResourceLoaderBase(const QString &rootUrl, const QString &mainSwfUrl, const QString &gameUrl,
                           const QString &urlParam = QString(), int simLoadingLimit = 1, QObject *parent = nullptr);
    ~GameResourceLoaderBase() override;

    // Where movies load (not owned); without one the load fails at the first movie.
    void setMovieHost(GameMovieHost *host) { m_movieHost = host; }
    CasinoAppConfig *appConfig() const { return m_sources.appConfig(); }
    void setAppConfig(CasinoAppConfig *config) { m_sources.setAppConfig(config); }

    void load();
    void cleanUp();

    // Ends the load with "loadFailed" (payload an ErrorEvent of this type and
    // text). Safe from inside any listener of this loader; a no-op when the
    // load is not running.
    Q_INVOKABLE void failLoad(const QString &text, const QString &type = ErrorEvent::IoError);

    // Invalid before load() and after cleanUp().
    QVariant getModules() const;
    QVariant getSounds() const;
    GameMovie *getMainSwf() const { return m_mainMovie; }
    QObject *gameApplication() const;

    QString rootUrl() const { return m_sources.rootUrl(); }
    QString mainSwfUrl() const { return m_mainSwfUrl; }
    QString gameUrl() const { return m_sources.gameUrl(); }
    void setGameUrl(const QString &url) { m_sources.setGameUrl(url); }
    // The games location (the launch parameter "gamesLocation"): its origin
    // may serve game files beside the root's and the description's own.
    void setGamesLocation(const QString &url) { m_sources.setGamesLocation(url); }
    // Where every file of the game may come from.
    LoadOrigins origins() const { return m_sources.origins(); }
    int simLoadingLimit() const { return m_queue.simLoadingLimit(); }
    int modulesNum() const { return m_progress.modulesNum(); }
    bool useAsyncDecrypt() const;
    void setUseAsyncDecrypt(bool on) { m_useAsyncDecrypt = on; }
    virtual bool isCache() const { return false; }

    // The parsed description (null document before it loads and after
    // cleanUp); listeners of "loadXMLCompleted" may edit it in place.
    QDomDocument gameXml() const { return description().document(); }
    const GameDescription &description() const { return m_description.description(); }
    QVariant extraGameConfig() const { return m_description.extraGameConfig(); }

    static QString checkVAlign(const QString &text) { return GameDescription::checkVAlign(text); }
    static QString checkHAlign(const QString &text) { return GameDescription::checkHAlign(text); }

    QString loadingClipUrl() const { return description().loadingClipUrl(); }
    bool loadingClipOverriden() const { return description().loadingClipOverriden(); }
    double loadingClipMaxScale() const { return description().loadingClipMaxScale(); }
    bool loadingClipFullscreen() const { return description().loadingClipFullscreen(); }
    bool loadingClipLoop() const { return description().loadingClipLoop(); }
    QString readyClipUrl() const { return description().readyClipUrl(); }
    bool readyClipOverriden() const { return description().readyClipOverriden(); }
    bool readyClipFullscreen() const { return description().readyClipFullscreen(); }
    double readyClipMaxScale() const { return description().readyClipMaxScale(); }
    bool launchGameOnReadyComplete() const { return description().launchGameOnReadyComplete(); }
    bool hideReadyOnComplete() const { return description().hideReadyOnComplete(); }
    double paddingH() const { return description().paddingH(); }
    double paddingV() const { return description().paddingV(); }
    QString progressBarVAlign() const { return description().progressBarVAlign(); }
    QString progressBarHAlign() const { return description().progressBarHAlign(); }
    QString progressBarVOffset() const { return description().progressBarVOffset(); }
    QString progressBarHOffset() const { return description().progressBarHOffset(); }
    QString buttonsPanelVAlign() const { return description().buttonsPanelVAlign(); }
    QString buttonsPanelHAlign() const { return description().buttonsPanelHAlign(); }
    QString buttonsPanelVOffset() const { return description().buttonsPanelVOffset(); }
    QString buttonsPanelHOffset() const { return description().buttonsPanelHOffset(); }

Q_SIGNALS:
    void descriptionChanged();

protected:
    virtual BinaryLoader *createLoader();
    virtual QString getSourceUrl(const QString &relativeUrl, bool isCommonRes) const;
    // The error step. The base runs cleanUp(), then raises "loadFailed" with
    // the payload; an override that adds to it calls the base. Called at most
    // once per load, and never re-entered from within itself.
    virtual void onError(const QString &type, const QString &text);
    // Every failure road enters here: the once-only guard before onError().
    void fail(const QString &type, const QString &text);
    const ModuleInfo *getModuleInfo(const QObject *key) const;

private:
    // Idle until load() (and again after a cleanUp() that stopped a load);
    // Failing while the error step runs (no second one); Ended after
    // "loadCompleted" or "loadFailed", when every further call is ignored.
    enum class Phase { Idle, Loading, Failing, Ended };
    using Kind = LoadsInFlight::Kind;

    bool startDownload(const QString &relativeUrl, bool common, const QString &name, Kind kind);
    void onDownloaded(BinaryLoader *loader, const QByteArray &bytes);
    void onDescription(BinaryLoader *loader, const QByteArray &plain);
    void onMainMovie(BinaryLoader *loader, const QByteArray &plain);
    void onByteModule(BinaryLoader *loader, const QByteArray &plain);
    void onTypeModule(BinaryLoader *loader, GameMovie *movie, const QByteArray &plain);
    void onMovieLoaded(GameMovie *movie, bool typeModule);
    void onTypeMovieLoaded(GameMovie *movie);
    void decryptThen(BinaryLoader *loader, QByteArray bytes, std::function<void(const QByteArray &)> consume);
    void queueStep();
    void recordProgress(const QObject *key, qint64 loaded, qint64 total);
    GameMovie *startMovie(const ModuleInfo &info, bool typeModule, BinaryLoader *source);
    void removeEntry(const QObject *key);
    void failWithCopyDropped(BinaryLoader *loader, const QString &text);
    bool alive(quint64 generation) const { return m_phase == Phase::Loading && generation == m_generation; }

    GameFileSources m_sources;
    QString m_mainSwfUrl;
    QString m_urlParam;
    bool m_useAsyncDecrypt = false;
    Phase m_phase = Phase::Idle;
    quint64 m_generation = 0;

    GameDescriptionLoad m_description;
    ModuleQueue m_queue;
    LoadProgress m_progress;
    FileDecryption m_decryption;
    ModuleTables m_tables;
    LoadsInFlight m_files; // the loaders table: every download and movie load in flight
    QPointer<GameMovie> m_mainMovie;
    GameMovieHost *m_movieHost = nullptr;
};
