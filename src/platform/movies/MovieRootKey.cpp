/*
 * Loads the key for the movies' resource roots, or makes and stores one when there is none to use.
 * load() tries readKey() first and turns to random() and writeKey() only when that gives an empty
 * array, the one sign of failure. The caller gets a key of full size either way; whether it will
 * be there at the next start is told by *stored.
 */
#include "MovieRootKey.h"

#include "platform/AppStorage.h"
#include "platform/PlatformLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cctype>

namespace {
// The file holds the key as hex and a line end; anything longer is no key.
constexpr qint64 MaxFileSize = 4 * MovieRootKey::Size;

QByteArray readKey(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A written file has 65 bytes, 64 hex digits and the line end; the limit keeps a wrong, huge
    // file from being read whole.
    const QByteArray text = file.read(MaxFileSize + 1).trimmed();
    if (text.size() != 2 * MovieRootKey::Size)
        return {};
    // fromHex() skips characters that are not hex digits, so without this test a damaged file
    // would give a shorter key.
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    }
    return QByteArray::fromHex(text);
}

bool writeKey(const QString &path, const QByteArray &key)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Owner only before a byte is written: the key is what keeps roots unguessable.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(key.toHex() + '\n');
    // QSaveFile writes beside the target and renames here. An earlier failed write makes commit()
    // return false, so write() needs no check of its own.
    return file.commit();
}
} // namespace

QString MovieRootKey::defaultPath()
{
    return AppStorage::filePath(FileName);
}

QByteArray MovieRootKey::random()
{
    QByteArray key(Size, Qt::Uninitialized);
    // Fills the uninitialized bytes as whole 32-bit words, eight for 32 bytes, so Size must stay a
    // multiple of four.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(key.data()),
                                         reinterpret_cast<quint32 *>(key.data() + Size));
    return key;
}

QByteArray MovieRootKey::load(const QString &path, bool *stored)
{
    QByteArray key = readKey(path);
    bool kept = !key.isEmpty();
    if (!kept) {
        // Tells a damaged or unopenable file from a first start, which needs no warning.
        if (QFileInfo::exists(path))
            qCWarning(lcPlatform) << "The movie root key is unreadable; a new one replaces it";
        key = random();
        kept = writeKey(path, key);
        if (!kept)
            qCWarning(lcPlatform) << "The movie root key cannot be stored; compiled movies are not kept this run";
    }
    if (stored)
        *stored = kept;
    return key;
}
