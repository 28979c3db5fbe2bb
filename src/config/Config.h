#pragma once

#include "utils/Config.h"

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
    // returns). A file that cannot be read returns its error text, raises
    // nothing and keeps the store as it was.
    Q_INVOKABLE QString loadMeLocal(const QString &path = QString());
    // The URL load of the base on path (or url).
    Q_INVOKABLE void loadMe(const QString &path = QString());

    // The markup saveMe writes: indented by two, no declaration, the
    // platform's line ending. An entry whose id or text XML cannot carry
    // exactly is written escaped (XmlSafeText) and marked escaped="true";
    // every other entry is written as it is.
    QByteArray serialized() const;

protected:
    // Turns escaped entries of a freshly read document back into their text.
    void documentReplaced() override;

private:
    QString localPath(const QString &path) const;

    QString m_url;
};
