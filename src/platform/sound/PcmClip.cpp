/*
 * Decodes WAVE bytes into interleaved 16-bit samples, and makes silent clips of a given length.
 * decodeWave() first finds the format and data chunks, then checks the format fields, and only
 * then sizes the output and converts sample by sample. Each check relies on those before it, so
 * their order matters. A failure gives an empty optional, with the reason in *error if the caller
 * passed one.
 */
#include "PcmClip.h"

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

constexpr quint16 FormatPcm = 1;
constexpr quint16 FormatFloat = 3;
constexpr quint16 FormatExtensible = 0xFFFE;

std::optional<PcmClip> fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

quint16 u16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}
quint32 u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

qint16 fromFloat(double x)
{
    // NaN is the one value unequal to itself, and lround() has no useful result for it. Bounding
    // first keeps the product within 16 bits: 1.0 gives 32767, -3.0 gives -32767.
    if (!(x == x)) // NaN
        return 0;
    x = qBound(-1.0, x, 1.0);
    return qint16(std::lround(x * 32767.0));
}

} // namespace

std::optional<PcmClip> decodeWave(const QByteArray &bytes, QString *error)
{
    const char *base = bytes.constData();
    const qint64 size = bytes.size();
    if (size < 12 || std::memcmp(base, "RIFF", 4) != 0 || std::memcmp(base + 8, "WAVE", 4) != 0)
        return fail(error, QStringLiteral("not a WAVE file"));

    const char *fmt = nullptr;
    qint64 fmtSize = 0;
    const char *data = nullptr;
    qint64 dataSize = 0;
    qint64 at = 12;
    // Every step moves forward by at least the 8-byte header, so this is linear.
    while (at + 8 <= size && !(fmt && data)) {
        const char *id = base + at;
        // Held in 64 bits, so adding a claimed length near 4 GB to the offset cannot overflow.
        const qint64 claimed = u32(base + at + 4);
        const qint64 body = at + 8;
        // A file cut short keeps what is there: a chunk claiming 1000 bytes with 600 left counts
        // as 600.
        const qint64 available = qMin(claimed, size - body);
        if (std::memcmp(id, "fmt ", 4) == 0 && !fmt) {
            fmt = base + body;
            fmtSize = available;
        } else if (std::memcmp(id, "data", 4) == 0 && !data) {
            data = base + body;
            dataSize = available;
        }
        // Chunks are padded to an even length, so one of 5 bytes is stepped over as 6. A claim
        // beyond the end ends the loop.
        at = body + claimed + (claimed & 1);
    }
    if (!fmt || fmtSize < 16)
        return fail(error, QStringLiteral("no format chunk"));
    if (!data)
        return fail(error, QStringLiteral("no data chunk"));

    quint16 format = u16(fmt);
    const int channels = u16(fmt + 2);
    const qint64 rate = u32(fmt + 4);
    const int blockAlign = u16(fmt + 12);
    const int bits = u16(fmt + 14);
    if (format == FormatExtensible) {
        if (fmtSize < 40)
            return fail(error, QStringLiteral("short extensible format chunk"));
        format = u16(fmt + 24); // the first two bytes of the sub-format GUID
    }
    const bool isFloat = format == FormatFloat;
    if (format != FormatPcm && !isFloat)
        return fail(error, QStringLiteral("unsupported sample format %1").arg(format));
    if (channels < 1 || channels > 8)
        return fail(error, QStringLiteral("unsupported channel count %1").arg(channels));
    if (rate < 1000 || rate > 384000)
        return fail(error, QStringLiteral("unsupported sample rate %1").arg(rate));
    const bool bitsOk = isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bitsOk)
        return fail(error, QStringLiteral("unsupported sample size %1").arg(bits));
    const int bytesPerSample = bits / 8;
    // Stereo at 16 bits must give 2 * 2 = 4. As both factors are at least 1 by now, this also
    // keeps the division below from dividing by zero.
    if (blockAlign != channels * bytesPerSample)
        return fail(error, QStringLiteral("inconsistent block alignment"));

    // A partial last frame is dropped: 1003 bytes at 4 per frame give 250 frames, 500 samples in
    // stereo.
    const qint64 frames = dataSize / blockAlign;
    if (frames == 0)
        return fail(error, QStringLiteral("no samples"));
    const qint64 count = frames * channels;

    PcmClip clip;
    clip.sampleRate = int(rate);
    clip.channels = channels;
    clip.samples.resize(count * qint64(sizeof(qint16)));
    auto *out = reinterpret_cast<qint16 *>(clip.samples.data());
    const auto *in = reinterpret_cast<const uchar *>(data);
    for (qint64 i = 0; i < count; ++i, in += bytesPerSample) {
        qint16 s = 0;
        if (isFloat) {
            s = bits == 32 ? fromFloat(qFromLittleEndian<float>(in)) : fromFloat(qFromLittleEndian<double>(in));
        } else {
            switch (bits) {
            // 8-bit samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
            // 255 becomes 32512.
            case 8: s = qint16((int(in[0]) - 128) * 256); break;
            case 16: s = qFromLittleEndian<qint16>(in); break;
            default: // 24 and 32 bits: the two most significant bytes
                // Little-endian puts the high bytes last, so reading starts at byte 1 of 3 or byte
                // 2 of 4.
                s = qFromLittleEndian<qint16>(in + bytesPerSample - 2);
                break;
            }
        }
        out[i] = s;
    }
    return clip;
}

PcmClip silentClip(int sampleRate, int channels, int milliseconds)
{
    PcmClip clip;
    clip.sampleRate = qMax(1000, sampleRate);
    clip.channels = qBound(1, channels, 8);
    // 10 ms at 44100 Hz give 441 frames. The product is taken in 64 bits, and a zero or negative
    // length still gives one frame, so the clip is never empty.
    const qint64 frames = qMax<qint64>(1, qint64(clip.sampleRate) * milliseconds / 1000);
    clip.samples = QByteArray(frames * clip.channels * qint64(sizeof(qint16)), '\0');
    return clip;
}
