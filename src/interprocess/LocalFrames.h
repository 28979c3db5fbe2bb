#pragma once

#include "utils/Checked.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <optional>

class QLocalSocket;

// The wire of the local channels: each message is a 4-byte big-endian length
// and a JSON object {"method": name, "arguments": [...]} ("arguments" absent
// for a call without arguments). Frames are size-bounded both ways.
namespace LocalFrames {

constexpr quint32 MaxFrameBytes = 1024 * 1024;

struct Frame
{
    QString method;
    QVariantList arguments;
    bool hasArguments = false;
};

// Empty when the frame would pass the bound; in-process objects are left out.
QByteArray encode(const Frame &frame);

// Collects the bytes of one connection and hands out whole frames. The first
// error (a frame past the bound, a body that is not a call) is final.
class Reader
{
public:
    void append(const QByteArray &bytes) { m_buffer.append(bytes); }
    // The next whole frame, none when more bytes are needed or on error.
    std::optional<Frame> next();
    QString error() const { return m_error; }
    bool failed() const { return !m_error.isEmpty(); }

private:
    QByteArray m_buffer;
    QString m_error;
};

// The folder of this user's sockets: the per-user runtime directory, which
// must be the user's own and closed to everyone else.
Checked<QString> socketDirectory();
QString socketPath(const QString &directory, const QString &name);

// True when the process at the other end of the socket runs as this user.
bool peerIsSameUser(const QLocalSocket &socket);

// Of a table of connections that each hold an `order` (lower is older), the
// key of the oldest one that eligible(entry) admits; a null key when none.
template<typename Table, typename Eligible>
typename Table::key_type oldestEntry(const Table &table, Eligible eligible)
{
    typename Table::key_type oldest {};
    quint64 order = 0;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        if (eligible(it.value()) && (!oldest || it->order < order)) {
            oldest = it.key();
            order = it->order;
        }
    }
    return oldest;
}

} // namespace LocalFrames
