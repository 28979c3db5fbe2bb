// The cache path of any URL a description may name: it is either empty
// (not cached) or a path strictly inside the cache folder.
#include "resources/Cache.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
const Cache &cache()
{
    static QTemporaryDir dir;
    static const Cache c(dir.path() + QStringLiteral("/cache"));
    return c;
}

void check(const QString &url)
{
    const QString path = cache().getCachedPathFromUrl(url);
    if (path.isEmpty())
        return;
    const QString root = cache().cachePath() + QLatin1Char('/');
    if (!path.startsWith(root) || QDir::cleanPath(path) != path || path.contains(QStringLiteral("/../")))
        std::abort();
    // The same URL always gets the same copy.
    if (cache().getCachedPathFromUrl(url) != path)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    check(text);
    check(QStringLiteral("http://h/") + text);
    // As the resource loader passes it: through QUrl, which decodes "%2e".
    check(QUrl(QStringLiteral("http://h/g/") + text).toString());
    return 0;
}
