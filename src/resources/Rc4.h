#pragma once

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

// The RC4 stream cipher: key schedule once, then the key stream is applied
// in place, from its first byte (nothing discarded).
class Rc4
{
public:
    explicit Rc4(QByteArrayView key);

    // XORs the next len bytes of the key stream into data.
    void apply(std::uint8_t *data, std::size_t len);
    // The same from in to out (may be the same buffer): one pass, no copy.
    void apply(const std::uint8_t *in, std::uint8_t *out, std::size_t len);

private:
    // 32-bit cells: byte cells make the CPU merge partial registers on every
    // swap, which costs a third of the speed.
    std::uint32_t m_s[256];
    std::uint8_t m_i = 0;
    std::uint8_t m_j = 0;
};
