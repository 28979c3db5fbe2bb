#pragma once

#include <QString>

// Where the description's loading and ready clips are fetched from.
namespace LoadingClipUrls {

// The last two segments of the game's URL joined by "/" (split on "\" when
// the URL holds one); "" for a URL of one segment.
QString gameName(const QString &gameUrl);

// An overridden clip's url names the game by "{gameName}" and lives under the
// root URL; a game's own clip url is relative to the game's folder.
QString resolve(const QString &url, bool overriden, const QString &gameUrl);

} // namespace LoadingClipUrls
