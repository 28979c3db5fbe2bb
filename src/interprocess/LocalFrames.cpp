/*
 * Turns calls into length-prefixed JSON frames and back, and vets the folder and the peer of a
 * local socket. A sender passes a Frame to encode() and writes the result. A receiver feeds the
 * bytes of one connection to one Reader through append() and then calls next() until it returns
 * nothing, since one read may bring several frames or only part of one. Both directions share the
 * key names and MaxFrameBytes.
 */
#include "LocalFrames.h"

#include "utils/JsonSafe.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>

#if defined(Q_OS_UNIX)
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace LocalFrames {

namespace {
const QString MethodKey = QStringLiteral("method");
const QString ArgumentsKey = QStringLiteral("arguments");
} // namespace

QByteArray encode(const Frame &frame)
{
    QJsonObject body{{MethodKey, frame.method}};
    // An empty list is still written as [], so the receiver can tell it from a call without
    // arguments.
    if (frame.hasArguments)
        body.insert(ArgumentsKey, QJsonArray::fromVariantList(utils::jsonSafe(frame.arguments).toList()));
    const QByteArray json = QJsonDocument(body).toJson(QJsonDocument::Compact);
    // The bound counts the JSON alone, without the 4 header bytes. An empty result can't be
    // mistaken for a frame, which has at least its header.
    if (quint32(json.size()) > MaxFrameBytes)
        return {};
    QByteArray out(4, Qt::Uninitialized);
    // The body {"method":"ack"} has 16 bytes and so goes out behind 00 00 00 10.
    qToBigEndian<quint32>(quint32(json.size()), out.data());
    return out + json;
}

std::optional<Frame> Reader::next()
{
    if (failed() || m_buffer.size() < 4)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
    // Judged before the body has arrived, so that a huge announced length is refused at once and
    // not waited for.
    if (length > MaxFrameBytes) {
        m_error = QStringLiteral("frame of %1 bytes is past the bound").arg(length);
        m_buffer.clear();
        return std::nullopt;
    }
    // The subtraction can't wrap, as at least 4 bytes are known to be there. The header stays in
    // the buffer until the body is complete.
    if (quint32(m_buffer.size()) - 4 < length)
        return std::nullopt;
    const QByteArray json = m_buffer.mid(4, length);
    m_buffer.remove(0, 4 + length);

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    const QJsonObject body = doc.object();
    // A length of 0 ends here too, because empty text is not valid JSON.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject() || !body.value(MethodKey).isString()) {
        m_error = QStringLiteral("a frame that is not a call");
        m_buffer.clear();
        return std::nullopt;
    }
    Frame frame;
    frame.method = body.value(MethodKey).toString();
    if (body.contains(ArgumentsKey)) {
        frame.hasArguments = true;
        const QJsonValue args = body.value(ArgumentsKey);
        // Anything but an array travels as the one argument.
        frame.arguments = args.isArray() ? args.toArray().toVariantList() : QVariantList{args.toVariant()};
    }
    return frame;
}

Checked<QString> socketDirectory()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty() || !QDir().mkpath(dir))
        return Checked<QString>::failure(QStringLiteral("no runtime directory for this user"));
#if defined(Q_OS_UNIX)
    const QFileInfo info(dir);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther;
    // mkpath() also succeeds on a folder that already exists, whatever its mode, so owner and mode
    // are checked here: 0700 passes, 0750 does not.
    if (info.ownerId() != uint(::getuid()) || (info.permissions() & others))
        return Checked<QString>::failure(QStringLiteral("the runtime directory is open to other users"));
#endif
    return Checked<QString>::success(dir);
}

QString socketPath(const QString &directory, const QString &name)
{
    return directory + QLatin1Char('/') + name;
}

bool peerIsSameUser(const QLocalSocket &socket)
{
#if defined(Q_OS_LINUX)
    struct ucred credentials {};
    socklen_t size = sizeof(credentials);
    const int fd = int(socket.socketDescriptor());
    // A socket without a descriptor or a failed query counts as another user.
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    const int fd = int(socket.socketDescriptor());
    return fd >= 0 && ::getpeereid(fd, &uid, &gid) == 0 && uid == ::getuid();
#else
    Q_UNUSED(socket);
    // Named pipes are created for the current user only.
    return true;
#endif
}

} // namespace LocalFrames
