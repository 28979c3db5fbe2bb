#pragma once

// The files the game-loading tests serve: the compiled test movies of the
// including folder's build, pictures, and files encrypted as a game server
// keeps them.

#include "resources/Decryptor.h"

#include <QBuffer>
#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>

#ifdef QL_MOVIES_DIR
// A compiled test movie; a missing one ends the test program.
inline QByteArray movieBundle(const QString &name)
{
    QFile f(QStringLiteral(QL_MOVIES_DIR "/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing bundle %s", qPrintable(name));
    return f.readAll();
}
#endif

// A PNG picture of one colour.
inline QByteArray pngBytes(QColor color, QSize size = {64, 48})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A game file as a game server keeps it: encrypted for its folder.
inline QByteArray encryptFor(const QString &phrase, const QString &folder, const QByteArray &plain,
                             QByteArrayView salt = "8saltyb!")
{
    return Decryptor::encryptWithPhrase((phrase + folder).toUtf8(), salt, plain);
}
