#pragma once

#include <QDir>
#include <QFile>
#include <QString>

// A runtime folder (where the instance sockets live) that only this user may
// enter, as a user session's own is; made if missing. Returns the path.
inline QString makePrivateRuntimeDir(const QString &path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The same, and this process's XDG_RUNTIME_DIR from now on: nothing is
// shared with an instance running elsewhere.
inline void usePrivateRuntimeDir(const QString &path)
{
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(makePrivateRuntimeDir(path)));
}
