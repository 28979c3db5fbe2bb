// libFuzzer target for the AMF3 reader: any bytes give a value or a
// DecodeError, never a crash, a hang or a huge allocation; whatever decodes
// renders its record text (as a log line would) within its bound, and
// writes back (or fails cleanly past the message limit) and decodes again.
// Shared references let a few bytes stand for a message of megabytes; only a
// small re-encoding is decoded again, so the target spends its time on the
// reader's input rather than on re-reading its own large output.
#include "AmfTestRecords.h"

#include "amf/Amf3Reader.h"
#include "amf/Amf3Writer.h"
#include "logic/api/RecordError.h"
#include "logic/api/ToString.h"

#include <QObject>

#include <cstdint>
#include <cstdlib>

namespace {
// The largest re-encoding read back: many times any input the target is
// given (-max_len), far below what shared references can blow a message up to.
constexpr qsizetype MaxReadBackBytes = 64 * 1024;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool registered = [] {
        registerTestRecords();
        return true;
    }();
    (void)registered;
    if (size == 0)
        return 0;
    // The first byte picks the table mode, the rest is the message.
    Amf3Limits limits;
    limits.freshTablesPerBodyValue = data[0] & 1;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    QObject owner;
    const Amf3Decoded decoded = Amf3Reader::decode(bytes, &owner, limits);
    if (!decoded) {
        if (decoded.error.message.isEmpty())
            std::abort();
        return 0;
    }
    try {
        if (ToString::objectAsString(decoded.value).size() > 16 * 1024 * 1024)
            std::abort(); // the text of one message is bounded
    } catch (const RecordError &) {
        // a blank enumeration value has no text: reported, not rendered
    }
    const Amf3Encoded again = Amf3Writer::encode(decoded.value);
    if (!again && again.error.message.isEmpty())
        std::abort();
    if (again) {
        if (again.bytes.size() > Amf3Writer::kMaxMessageBytes)
            std::abort();
        if (again.bytes.size() > MaxReadBackBytes)
            return 0;
        QObject owner2;
        if (!Amf3Reader::decode(again.bytes, &owner2))
            std::abort(); // our own output must always read back
    }
    return 0;
}
