#pragma once

// Small messages that stand for huge graphs through AMF3 references: each
// decodes cheaply (the values share their parts), but rendering or writing
// them naively takes time and memory exponential in their size.

#include <QByteArray>
#include <QList>

namespace hostile {

inline QByteArray u29(quint32 v)
{
    QByteArray out;
    if (v < 0x80) {
        out.append(char(v));
    } else if (v < 0x4000) {
        out.append(char(0x80 | (v >> 7))).append(char(v & 0x7F));
    } else if (v < 0x200000) {
        out.append(char(0x80 | (v >> 14))).append(char(0x80 | ((v >> 7) & 0x7F))).append(char(v & 0x7F));
    } else {
        out.append(char(0x80 | (v >> 22))).append(char(0x80 | ((v >> 15) & 0x7F)));
        out.append(char(0x80 | ((v >> 8) & 0x7F))).append(char(v & 0xFF));
    }
    return out;
}

// Arrays that each hold the next one in twice, the second time by
// reference: `levels` arrays, 2^(levels-1) leaves. Objects are numbered as
// they open; the outermost array is object `first` (1 inside a record).
inline QByteArray nestedTwice(int levels, int first = 0)
{
    // Object n (0 = outermost) = [object n+1 inline, reference to n+1]; the innermost is [].
    QByteArray bytes;
    for (int n = 0; n < levels - 1; ++n)
        bytes += QByteArray::fromHex("09") + u29(2 << 1 | 1) + QByteArray::fromHex("01");
    bytes += QByteArray::fromHex("09 01 01"); // the innermost, empty
    // Each open array's second element, innermost first: a reference to its first element.
    for (int n = levels - 2; n >= 0; --n)
        bytes += QByteArray::fromHex("09") + u29(quint32(first + n + 1) << 1);
    return bytes;
}

// One long string, then `count - 1` references to it, in one array.
inline QByteArray repeatedString(int length, int count)
{
    QByteArray bytes = QByteArray::fromHex("09") + u29(quint32(count) << 1 | 1) + QByteArray::fromHex("01");
    bytes += QByteArray::fromHex("06") + u29(quint32(length) << 1 | 1) + QByteArray(length, 'x');
    for (int i = 1; i < count; ++i)
        bytes += QByteArray::fromHex("06 00");
    return bytes;
}

// An unknown push, as a client logs it: a Message whose payload is the graph.
inline QByteArray inMessage(const QByteArray &payload)
{
    return QByteArray::fromHex("0a 07 2d") + "sylvara.client.Message" + payload;
}

} // namespace hostile
