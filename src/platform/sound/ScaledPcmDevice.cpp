/*
 * Hands out a clip's samples in one forward pass, scaled by the gain found at each read. The
 * position is a byte offset that only readData() moves, in steps of two.
 */
#include "ScaledPcmDevice.h"

#include <cmath>
#include <cstring>

ScaledPcmDevice::ScaledPcmDevice(const QByteArray &samples, std::shared_ptr<const std::atomic<double>> gain,
                                 QObject *parent)
    : QIODevice(parent)
    , m_samples(samples)
    , m_gain(std::move(gain))
{
}

qint64 ScaledPcmDevice::bytesAvailable() const
{
    return (m_samples.size() - m_pos) + QIODevice::bytesAvailable();
}

bool ScaledPcmDevice::atEnd() const
{
    return m_pos >= m_samples.size() && QIODevice::bytesAvailable() == 0;
}

qint64 ScaledPcmDevice::readData(char *data, qint64 maxSize)
{
    // Whole samples only, so a sample is never split between reads.
    const qint64 n = qMin(maxSize, m_samples.size() - m_pos) & ~qint64(1);
    // -1 marks the end of the samples; 0 means the request had no room for one.
    if (n <= 0)
        return m_pos >= m_samples.size() ? -1 : 0;
    double gain = m_gain ? m_gain->load(std::memory_order_relaxed) : 1.0;
    gain = std::isnan(gain) ? 1.0 : qBound(0.0, gain, 1.0);
    const char *from = m_samples.constData() + m_pos;
    if (gain == 1.0) {
        std::memcpy(data, from, size_t(n));
    } else {
        // Fixed point: a gain of 1/65536 steps, rounded to nearest.
        const qint32 scale = qint32(std::lround(gain * 65536.0));
        for (qint64 i = 0; i < n; i += 2) {
            qint16 s;
            std::memcpy(&s, from + i, 2);
            // At gain 0.5 the scale is 32768, so 1001 becomes (32800768 + 32768) >> 16 = 501. The
            // largest sum, 32767 * 65536 + 32768, still fits 32 bits.
            const qint32 scaled = (qint32(s) * scale + 32768) >> 16;
            const qint16 out = qint16(scaled);
            std::memcpy(data + i, &out, 2);
        }
    }
    m_pos += n;
    return n;
}
