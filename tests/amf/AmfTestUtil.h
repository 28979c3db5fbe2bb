#pragma once

#include "amf/Amf3Reader.h"
#include "amf/Amf3Writer.h"

#include <QByteArray>
#include <QString>

// Bytes from hex pairs with optional spaces: hx("0a 07 35").
inline QByteArray hx(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

// An AMF3 string value's body (inline, short): length header then UTF-8.
inline QByteArray str(const char *text)
{
    const QByteArray utf8(text);
    Q_ASSERT(utf8.size() < 64);
    return QByteArray(1, char((utf8.size() << 1) | 1)) + utf8;
}

inline QByteArray encodeOrDie(const QVariant &value)
{
    const Amf3Encoded e = Amf3Writer::encode(value);
    if (!e)
        qFatal("encode failed: %s", qPrintable(e.error.message));
    return e.bytes;
}
