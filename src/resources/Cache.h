#pragma once

#include "utils/Checked.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <optional>

// The URL cache: one file per URL below the cache folder, at the URL's host
// and its path with its query. Copies are the bytes exactly as downloaded.
//
// A cache path can never leave the cache folder: every segment of the path
// and query is encoded for the file system ("%" escapes for characters a
// file name cannot hold, "." and ".." segments and "/" inside the query), and
// the result is checked to lie under the folder; a URL that cannot be mapped
// (another scheme, an escape attempt) gets an empty path and is not cached.
class Cache
{
public:
    // The cache folder is created when missing.
    explicit Cache(const QString &cachePath = defaultCachePath());

    static QString defaultCachePath();
    // A folder as a local path: the runtime's storage form
    // ("app-storage:/cache/games") lies in the app's storage directory; any
    // other text is taken as a path. Clean and absolute.
    static QString localFolder(const QString &address);

    QString cachePath() const { return m_cachePath; }

    // Empty when the URL has no place in the cache.
    QString getCachedPathFromUrl(const QString &url) const;
    bool isCachedResource(const QString &url) const;
    // Whether a copy with its seal lies at a path getCachedPathFromUrl gave
    // (false for an empty one).
    static bool hasCopyAt(const QString &path);

    // Atomic (temporary file and rename): a copy is either whole or absent.
    Checked<bool> saveToCache(const QByteArray &bytes, const QString &url) const;
    Checked<bool> saveStringToCache(const QString &text, const QString &url) const;
    Checked<QByteArray> loadFromCache(const QString &url) const;
    // Removes the copy of url (a copy that turned out unusable); one still
    // being written goes once it is in.
    bool removeFromCache(const QString &url) const;

    // Every copy has a seal beside it, "<copy>%S" (a name no URL encodes
    // to), holding its length and CRC-32, written after the copy. Copies are
    // not synced to disk, so a power loss may leave one short or zero-filled;
    // such a torn copy (or one without a seal) is not served and is fetched
    // again. The copy itself stays the bytes exactly as downloaded.
    enum class CopyState { Missing, Whole, Torn, Unreadable };
    struct Copy
    {
        CopyState state = CopyState::Missing;
        QByteArray bytes; // Whole only
        QString error;
    };
    static QString sealPathOf(const QString &copyPath) { return copyPath + QStringLiteral("%S"); }
    static QByteArray sealOf(const QByteArray &bytes);
    // Reads and checks the copy at path; touches no shared state, so it may
    // run on a worker thread.
    static Copy readCopy(const QString &path, qint64 maxBytes);
    // Writes the copy at path below root; a root that is gone (a cleared
    // cache) is not made again.
    static Checked<bool> saveCopyAt(const QString &root, const QString &path, const QByteArray &bytes);
    static bool removeCopyAt(const QString &path);
    static inline const QByteArray SealMagic = QByteArrayLiteral("QLSEAL1");
    // Waits for the copies being written, then deletes the folder.
    void clear() const;
    // Removes, on the thread pool, every copy below folder (with its seal)
    // that was fetched under the version query "v=<version>": once a release
    // is superseded its URLs are never asked for again.
    static QFuture<void> removeVersionCopies(const QString &folder, const QString &version);
    bool isCacheUrl(const QString &text) const { return text.startsWith(m_cachePath); }

    static inline const QString NoResourceError = QStringLiteral("There is no resource found in cache!");

    // One URL segment as a file name (exposed for tests of the encoding).
    static QString encodeSegment(const QString &segment, bool inQuery);

private:
    QString underRoot(const QString &path) const;

    QString m_cachePath;
};
