#pragma once

#include "utils/Checked.h"

#include <QString>
#include <QVariant>

class LauncherParams;
class QObject;

// Turns a launch link (or an invoke argument) into validated launch
// parameters: strict URI-component decoding, the first "{...}" on a line,
// JSON, then trimming, the values taken from launchUrl and every default.
class LaunchParamsReader
{
public:
    LaunchParamsReader() = delete;

    // Links longer than this are refused before any work on them.
    static constexpr qsizetype MaxLinkLength = 64 * 1024;

    static inline const QString MalformedEscapeError = QStringLiteral("URIError: malformed URI sequence");
    static inline const QString LinkTooLongError = QStringLiteral("The launch link is too long");
    static inline const QString NotAnObjectError = QStringLiteral("The launch parameters are not an object");
    static inline const QString AppConfigNotObjectError = QStringLiteral("airAppConfig is not an object");

    // Decodes "%XX" escapes as UTF-8; a broken escape or byte sequence is an
    // error. "+" stays "+".
    static Checked<QString> decodeUriComponent(const QString &text);

    // value null (no error) when the text holds no JSON object; the
    // parameters belong to parent.
    static Checked<LauncherParams *> extractParams(const QString &text, QObject *parent = nullptr);

    // Trims, derives and defaults params in place. The error leaves params
    // partly changed; callers drop the object then.
    static QString validateLauncherParams(LauncherParams *params);

    // Every text at any depth trimmed of leading and trailing white space.
    static QVariant trimmed(const QVariant &value);
};
