#pragma once

#include "utils/Checked.h"

#include <QString>
#include <QStringList>

// Pure text operations on paths and URLs. Every operation works on the text
// it receives, case-sensitively; nothing is fetched, encoded or decoded.
// A null QString stands for an absent operand where one is accepted.
class PathUtils
{
public:
    PathUtils() = delete;

    // The prefixes under which this app addresses its storage directory and
    // its installation directory; they count as URL markers.
    static inline const QString StoragePrefix = QStringLiteral("app-storage:/");
    static inline const QString AppPrefix = QStringLiteral("app:/");
    static inline const QString InvalidUrlError = QStringLiteral("The specified URL is invalid");

    static const QStringList &urlMarkers();

    // a and b with exactly one "/" between them (null a: b unchanged).
    static QString join(const QString &a, const QString &b);
    static QString concatenate(const QString &a, const QString &b) { return join(a, b); }
    static QString joinIfTailRel(const QString &base, const QString &path);
    static QString concatenateIfTailRel(const QString &base, const QString &path) { return joinIfTailRel(base, path); }

    // True when none of the URL markers occurs anywhere in the text.
    static bool isRelativeUrl(const QString &text);
    static bool isRemoteUrl(const QString &text);

    // "scheme://host[:port]/" of an http(s) URL, "/" for anything else.
    static QString getRoot(const QString &url);
    static QString getTail(const QString &url);
    static QString getRootUrl(const QString &text);
    static QString getHostWithPort(const QString &url);
    static QString getScheme(const QString &url);
    static QString getLastFolder(const QString &path);

    // Appends "?key=value" or "&key=value" literally; callers encode values
    // from outside with UrlValue::encode first.
    static QString addParam(const QString &url, const QString &key, const QString &value);
    static QString trimParams(const QString &url);

    // Resolves "." and ".." segments; a ".." with nothing before it fails
    // with InvalidUrlError.
    static Checked<QString> canonicalizeUrl(const QString &url, const QString &sep = QStringLiteral("/"));
};
