// The compiled-movie container a game server sends: any bytes give a bundle
// or an error text, never a crash, a hang or a huge allocation; every file
// the index names reads (or fails with a reason) and the type names come out.
#include "platform/movies/MovieBundle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const std::optional<MovieBundle> bundle = MovieBundle::read(bytes, &error);
    if (!bundle) {
        if (error.isEmpty())
            std::abort(); // a refusal always says why
        return 0;
    }
    const QStringList files = bundle->files();
    if (files.size() > MovieBundle::MaxEntries)
        std::abort();
    for (const QString &path : files) {
        if (!bundle->contains(path))
            std::abort(); // every listed file can be asked for
        QString fileError;
        const std::optional<QByteArray> file = bundle->file(path, &fileError);
        if (!file && fileError.isEmpty())
            std::abort();
        if (file && file->size() > MovieBundle::MaxEntrySize)
            std::abort();
    }
    volatile qsizetype sink = bundle->typeNames().size() + bundle->manifest().types.size();
    (void)sink;
    return 0;
}
