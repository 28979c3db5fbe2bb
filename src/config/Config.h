#pragma once

#include "utils/Config.h"

#include <QFuture>

// The local settings file, "config.xml" in the app's storage directory: the
// cache versions last seen and the player's game settings between runs.
class Config : public utils::Config
{
    Q_OBJECT
    Q_PROPERTY(QString url READ url CONSTANT)
    Q_PROPERTY(QString flexFrontendCacheVer READ flexFrontendCacheVer WRITE setFlexFrontendCacheVer NOTIFY parametersChanged)
    Q_PROPERTY(QString gameCacheVer READ gameCacheVer WRITE setGameCacheVer NOTIFY parametersChanged)

public:
    static inline const QString FileName = QStringLiteral("config.xml");
    // Beside the file, where one that cannot be read is kept before a new one is written.
    static inline const QString BadSuffix = QStringLiteral(".bad");

    // What the file may be: games add keys of their own, so it grows, but
    // never near this.
    static constexpr utils::SettingsLimits Limits{4 * 1024 * 1024, 128};

    // An empty url means the storage directory's "config.xml".
    explicit Config(const QString &url = QString(), QObject *parent = nullptr);

    QString url() const { return m_url; }
    QString flexFrontendCacheVer() const { return asStr(QStringLiteral("flexFrontendCacheVer")); }
    void setFlexFrontendCacheVer(const QString &v) { setAsStr(QStringLiteral("flexFrontendCacheVer"), v); }
    QString gameCacheVer() const { return asStr(QStringLiteral("gameCacheVer")); }
    void setGameCacheVer(const QString &v) { setAsStr(QStringLiteral("gameCacheVer"), v); }

    // Writes the document atomically to path (or url): a crash or a full
    // disk mid-save leaves the former file whole. Returns the error text,
    // "" on success.
    Q_INVOKABLE QString saveMe(const QString &path = QString());
    // Reads and parses the file now ("complete" or "ioError" before it
    // returns). A file that cannot be opened returns its error text, raises
    // nothing and keeps the store as it was. A file that is read but cannot
    // be used (malformed, too large, nested too deep) raises "ioError", is
    // logged and is moved aside to its name + ".bad" (replacing an older
    // one), so that the next save does not overwrite the player's settings.
    Q_INVOKABLE QString loadMeLocal(const QString &path = QString());
    // Starts reading and parsing the file at url on the thread pool; the
    // first loadMeLocal() of url takes that outcome (waiting for what is
    // left of it) instead of reading on this thread. A save in between
    // drops it.
    Q_INVOKABLE void readAhead();
    // The URL load of the base on path (or url).
    Q_INVOKABLE void loadMe(const QString &path = QString());

    // The markup saveMe writes: indented by two, no declaration, the
    // platform's line ending. An entry whose id or text XML cannot carry
    // exactly is written escaped (XmlSafeText) and marked escaped="true";
    // every other entry is written as it is.
    QByteArray serialized() const;

    // The file's bytes as the store reads them: a pure function for any thread.
    static Checked<utils::SettingsDocument> parseLocal(const QByteArray &bytes);
    // Turns the escaped entries of a freshly read document back into their text.
    static void unescapeEntries(QDomDocument &document);

private:
    struct LocalRead
    {
        QString openError; // the file could not be opened or read
        Checked<utils::SettingsDocument> parsed;
    };
    static LocalRead readLocal(const QString &path);
    QString localPath(const QString &path) const;
    void keepAside(const QString &path, const QString &why);

    QString m_url;
    QString m_readAheadPath;
    QFuture<LocalRead> m_readAhead;
};
