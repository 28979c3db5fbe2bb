#pragma once

#include <QByteArray>
#include <QString>

// The per-installation secret that keys the movies' resource roots. It is
// kept in the app's storage beside the cache folder, never inside it:
// movies may read the cache but nothing else there, so a root made with
// this key stays the same between starts (the compiled QML of a movie can
// be kept) and still cannot be worked out by another movie.
class MovieRootKey
{
public:
    static constexpr int Size = 32;
    static inline const QString FileName = QStringLiteral("movie-roots.key");

    // AppStorage::filePath(FileName).
    static QString defaultPath();

    // The key stored at path. A missing file, or one that holds no key, gets
    // a new random key (written atomically, readable by the owner only).
    // When it cannot be stored, *stored is false and the key serves this
    // run only.
    static QByteArray load(const QString &path, bool *stored = nullptr);

    static QByteArray random();
};
