#include "Config.h"

#include "utils/FoundationLogging.h"
#include "platform/AppStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

Config::Config(const QString &url, QObject *parent)
    : utils::Config(EN_LOCALE, parent)
    , m_url(url.isEmpty() ? AppStorage::filePath(FileName) : url)
{
}

QString Config::localPath(const QString &path) const
{
    const QString chosen = path.isEmpty() ? m_url : path;
    const QUrl asUrl(chosen);
    return asUrl.isLocalFile() ? asUrl.toLocalFile() : chosen;
}

QByteArray Config::serialized() const
{
    QString text = configXml().toString(2);
#ifdef Q_OS_WIN
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
#endif
    return text.toUtf8();
}

QString Config::saveMe(const QString &path)
{
    const QString target = localPath(path);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QSaveFile file(target);
    const auto failure = [&](const QString &why) {
        const QString text = QStringLiteral("Cannot save %1: %2").arg(target, why);
        qCWarning(lcFoundation).noquote() << text;
        return text;
    };
    // Unbuffered, so that a short write (full disk, size limit) shows in the
    // count write() returns: a buffered flush at commit can pass it over.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(file.errorString());
    const QByteArray bytes = serialized();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return failure(QStringLiteral("the file could not be written whole"));
    }
    if (!file.commit())
        return failure(file.errorString());
    return QStringLiteral("");
}

QString Config::loadMeLocal(const QString &path)
{
    QFile file(localPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    file.close();
    createConfigXml(QString::fromUtf8(bytes));
    return QStringLiteral("");
}

void Config::loadMe(const QString &path)
{
    const QString chosen = path.isEmpty() ? m_url : path;
    // A plain path is a local file to the URL loader.
    load(QUrl(chosen).scheme().size() > 1 ? chosen : QUrl::fromLocalFile(chosen).toString());
}
