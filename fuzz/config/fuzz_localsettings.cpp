// The local settings file on disk: whatever a damaged or hand-edited file
// holds reads or is refused; a file that reads saves and reads back with
// every setting it had, and so does a setting written since.
#include "config/Config.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
const QTemporaryDir &folder()
{
    static const QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    return dir;
}

// Reads path into settings; true when it parsed.
bool readBack(Config &settings, const QString &path)
{
    bool complete = false;
    settings.addEventListener(utils::Config::Complete, [&complete](Event &) { complete = true; });
    if (!settings.loadMeLocal(path).isEmpty())
        return false;
    return complete;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString damaged = folder().filePath(QStringLiteral("damaged.xml"));
    const QString saved = folder().filePath(QStringLiteral("saved.xml"));
    {
        QFile file(damaged);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    Config settings(damaged);
    if (!readBack(settings, damaged))
        return 0;

    // A setting of the game's own, with a value taken from the file's bytes.
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(qMin<size_t>(size, 48)));
    settings.setAsStr(QStringLiteral("fuzzSetting"), value);
    if (!settings.saveMe(saved).isEmpty())
        std::abort();

    Config again(saved);
    if (!readBack(again, saved))
        std::abort(); // our own file must always read
    if (again.extractParams() != settings.extractParams())
        std::abort(); // no setting lost or changed on the way
    if (again.asStr(QStringLiteral("fuzzSetting")) != settings.asStr(QStringLiteral("fuzzSetting")))
        std::abort();
    return 0;
}
