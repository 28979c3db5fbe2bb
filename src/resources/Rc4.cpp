#include "resources/Rc4.h"

#include <QtGlobal>

#include <cstring>

Rc4::Rc4(QByteArrayView key)
{
    for (std::uint32_t k = 0; k < 256; ++k)
        m_s[k] = k;
    const auto *kb = reinterpret_cast<const std::uint8_t *>(key.data());
    const std::size_t klen = std::size_t(key.size());
    std::uint8_t j = 0;
    for (std::size_t k = 0; k < 256 && klen > 0; ++k) {
        j = std::uint8_t(j + m_s[k] + kb[k % klen]);
        const std::uint32_t t = m_s[k];
        m_s[k] = m_s[j];
        m_s[j] = t;
    }
}

void Rc4::apply(std::uint8_t *data, std::size_t len)
{
    apply(data, data, len);
}

void Rc4::apply(const std::uint8_t *in, std::uint8_t *data, std::size_t len)
{
    // Byte-sized indices wrap by themselves; the key stream is gathered into
    // 64-bit words so the XOR touches memory once per eight bytes.
    std::uint32_t *s = m_s;
    std::uint8_t i = m_i;
    std::uint8_t j = m_j;
    auto next = [&]() -> std::uint64_t {
        ++i;
        const std::uint32_t si = s[i];
        j = std::uint8_t(j + si);
        const std::uint32_t sj = s[j];
        s[j] = si;
        s[i] = sj;
        return s[std::uint8_t(si + sj)];
    };
    auto word = [&]() -> std::uint64_t {
        std::uint64_t k = next();
        k |= next() << 8;
        k |= next() << 16;
        k |= next() << 24;
        k |= next() << 32;
        k |= next() << 40;
        k |= next() << 48;
        k |= next() << 56;
        return k;
    };
    std::size_t n = 0;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN // the word's first key byte is its lowest
    for (; n + 16 <= len; n += 16) {
        const std::uint64_t k0 = word();
        const std::uint64_t k1 = word();
        std::uint64_t w0, w1;
        std::memcpy(&w0, in + n, 8);
        std::memcpy(&w1, in + n + 8, 8);
        w0 ^= k0;
        w1 ^= k1;
        std::memcpy(data + n, &w0, 8);
        std::memcpy(data + n + 8, &w1, 8);
    }
#endif
    for (; n < len; ++n)
        data[n] = in[n] ^ std::uint8_t(next());
    m_i = i;
    m_j = j;
}
