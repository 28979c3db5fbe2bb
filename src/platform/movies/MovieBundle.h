#pragma once

#include "MovieManifest.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Reads a compiled movie: a Qt binary resource bundle ("qres", format 1 to 3)
// with plain or zlib-compressed entries. Every offset, count and size is
// checked against the buffer before use, and what the index makes (names,
// paths, entries, the files' total size) is bounded, so a corrupt or hostile
// bundle gives an error text, never a crash or a huge allocation.
class MovieBundle
{
public:
    static constexpr qsizetype MaxBundleSize = 256 * 1024 * 1024;
    static constexpr qsizetype MaxEntrySize = 64 * 1024 * 1024;
    static constexpr int MaxEntries = 20000;
    static constexpr int MaxDepth = 32;
    // What the index may make, whatever it shares: a name may be used by
    // many entries and a body by many files, so each is counted every time.
    static constexpr int MaxNameLength = 255;
    static constexpr int MaxPathLength = 1024;
    static constexpr qsizetype MaxTotalPathLength = 4 * 1024 * 1024;
    static constexpr qsizetype MaxTotalSize = MaxBundleSize;

    // Parses the bundle's index and its manifest; nullopt with *error set on failure.
    static std::optional<MovieBundle> read(const QByteArray &bytes, QString *error);

    // Paths of the files, relative to the bundle root ("main.qml", "img/a.png").
    QStringList files() const { return m_order; }
    bool contains(const QString &path) const { return m_entries.contains(path); }
    // The file's bytes, uncompressed; nullopt with *error for a bad entry.
    std::optional<QByteArray> file(const QString &path, QString *error) const;

    const MovieManifest &manifest() const { return m_manifest; }
    // Type names the bundle defines: QML documents whose name starts with a
    // capital, as dotted paths ("Reel", "parts.Symbol"), plus manifest types.
    QStringList typeNames() const;

private:
    struct Entry
    {
        qsizetype offset = 0; // of the size field, in the buffer
        bool zlib = false;
    };
    class Parser;

    QByteArray m_bytes;
    QHash<QString, Entry> m_entries;
    QStringList m_order;
    MovieManifest m_manifest;
};
