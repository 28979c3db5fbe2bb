#include "resources/CacheCopyWriter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#endif

namespace {
// Replaces to with from in one step, also when to exists (QFile::rename
// refuses to replace, and emulates the move where it cannot rename).
bool replaceAtomically(const QString &from, const QString &to, QString *error)
{
#ifdef Q_OS_WIN
    const QString source = QDir::toNativeSeparators(from);
    const QString target = QDir::toNativeSeparators(to);
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(source.utf16()), reinterpret_cast<const wchar_t *>(target.utf16()),
                    MOVEFILE_REPLACE_EXISTING))
        return true;
    *error = QStringLiteral("rename failed (error %1)").arg(GetLastError());
    return false;
#else
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
#endif
}

// "%T" never appears in an encoded cache name, so a temporary file cannot
// be mistaken for the copy of some URL.
QString temporaryNameFor(const QString &path)
{
    return path + QStringLiteral("%T") + QString::number(QRandomGenerator::global()->generate64(), 36);
}
} // namespace

Checked<bool> writeCacheCopy(const QString &path, const QByteArray &bytes, const std::function<void()> &beforeReplace)
{
    QFile file;
    // Unbuffered, so a short write shows in write()'s result instead of
    // being lost in a flush at close.
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered;
    for (int attempt = 0; attempt < 4; ++attempt) {
        file.setFileName(temporaryNameFor(path));
        if (file.open(mode) || !file.exists())
            break; // open, or a failure that another name will not mend
    }
    if (!file.isOpen())
        return Checked<bool>::failure(QStringLiteral("Cannot create a cache copy: %1").arg(file.errorString()));

    const qint64 written = bytes.isEmpty() ? 0 : file.write(bytes);
    QString writeError;
    if (written < 0)
        writeError = file.errorString();
    else if (written != bytes.size()) // the disk or a size limit cut it short
        writeError = QStringLiteral("only %1 of %2 bytes written").arg(written).arg(bytes.size());
    file.close();
    if (writeError.isEmpty() && file.error() != QFileDevice::NoError)
        writeError = file.errorString();
    if (!writeError.isEmpty()) {
        file.remove();
        return Checked<bool>::failure(QStringLiteral("Cannot write a cache copy: %1").arg(writeError));
    }
    if (beforeReplace)
        beforeReplace();
    QString renameError;
    if (!replaceAtomically(file.fileName(), path, &renameError)) {
        file.remove();
        return Checked<bool>::failure(QStringLiteral("Cannot put a cache copy in place: %1").arg(renameError));
    }
    return Checked<bool>::success(true);
}
