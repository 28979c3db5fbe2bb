#pragma once

#include "resources/ModuleInfo.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>
#include <map>

class BinaryLoader;
class GameMovie;

// Every download and movie load of one game in flight, keyed by its
// downloader or movie, and the watch on each: its progress, completion and
// failure reach the loader only while the load that started it runs, and a
// file above the size limit fails the load. The load is complete when the
// table empties; every successor enters before its predecessor leaves.
class LoadsInFlight : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Description, MainMovie, ByteModule, TypeModule };
    struct Entry
    {
        ModuleInfo info;
        Kind kind = Kind::ByteModule;
        QPointer<BinaryLoader> download;
        QPointer<GameMovie> movie;
        qint64 total = 0;
        std::function<void()> dropCopy; // a movie whose cached copy is unusable
        std::function<void()> keepCopy; // a movie whose download turned out usable
    };

    struct Hooks
    {
        std::function<bool(quint64 generation)> alive; // the load of that generation still runs
        std::function<void(const QObject *key, qint64 loaded, qint64 total)> progress;
        std::function<void(BinaryLoader *, const QByteArray &)> downloaded;
        std::function<void(GameMovie *, bool typeModule)> movieLoaded;
        std::function<void(const QString &type, const QString &text)> fail;
    };

    explicit LoadsInFlight(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // Enters the download (info gets its id here), then requests the
    // versioned URL.
    void startDownload(BinaryLoader *loader, ModuleInfo info, Kind kind, const QUrl &request, quint64 generation);
    // Enters the movie load that source's bytes will feed.
    void startMovie(GameMovie *movie, const ModuleInfo &info, bool typeModule, BinaryLoader *source,
                    quint64 generation);

    Entry *find(const QObject *key);
    const ModuleInfo *getModuleInfo(const QObject *key) const;
    bool contains(const QObject *key) const { return m_loaders.count(key) > 0; }
    // Drops the entry (its downloader goes later); true when that emptied the table.
    bool remove(const QObject *key);
    // Stops every movie load and download in flight and empties the table.
    void cancelAll();

    // A download's cached copy: kept once the file turned out usable,
    // dropped when unusable (it would fail every later load too).
    static void keepCopy(BinaryLoader *loader);
    static void dropCopy(BinaryLoader *loader);
    void keepMovieCopy(const GameMovie *movie);

private:
    void failTooLarge(const ModuleInfo &info);

    std::map<const QObject *, Entry> m_loaders;
    quint64 m_lastInfoId = 0;
    Hooks m_hooks;
};
