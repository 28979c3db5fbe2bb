// The desktop channel's frames as a local peer sends them: any bytes, cut
// into chunks at any points, give the same calls and the same end (more
// bytes needed, or the first error) as the bytes in one piece; every call
// that comes out writes and reads back as itself.
#include "interprocess/LocalFrames.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
struct Outcome
{
    QStringList methods;
    QList<qsizetype> argumentCounts;
    bool failed = false;

    bool operator==(const Outcome &) const = default;
};

void drain(LocalFrames::Reader &reader, Outcome &outcome)
{
    while (const std::optional<LocalFrames::Frame> frame = reader.next()) {
        outcome.methods << frame->method;
        outcome.argumentCounts << (frame->hasArguments ? frame->arguments.size() : -1);

        const QByteArray again = LocalFrames::encode(*frame);
        if (again.isEmpty())
            continue; // past the bound once written: refused, not sent
        LocalFrames::Reader back;
        back.append(again);
        const std::optional<LocalFrames::Frame> read = back.next();
        if (!read || read->method != frame->method || read->hasArguments != frame->hasArguments
            || read->arguments.size() != frame->arguments.size())
            std::abort();
    }
    outcome.failed = reader.failed();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the chunk sizes, the rest is the stream.
    const uint8_t seed = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    Outcome whole;
    LocalFrames::Reader one;
    one.append(bytes);
    drain(one, whole);
    if (whole.failed && one.error().isEmpty())
        std::abort();

    Outcome chunked;
    LocalFrames::Reader reader;
    qsizetype at = 0;
    int step = 0;
    while (at < bytes.size()) {
        const qsizetype length = 1 + ((seed >> (step++ % 8)) & 7) * ((seed & 1) ? 1 : 5);
        reader.append(bytes.mid(at, length));
        at += length;
        drain(reader, chunked);
    }
    drain(reader, chunked);
    if (!(chunked == whole))
        std::abort(); // where the bytes were cut must not matter
    return 0;
}
