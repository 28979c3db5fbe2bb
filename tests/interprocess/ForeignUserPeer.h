#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

// A peer of another user on a local socket: a child process that becomes
// "nobody", connects, writes one frame and reads. The parent keeps its event
// loop running meanwhile, so the side under test can react.
namespace ForeignUserPeer {

enum Outcome { HungUp = 0, CannotSwitchUser = 3, CannotConnect = 4, Answered = 5, Lost = 6 };

// Opens the socket's folder and the socket itself to everyone, so that only
// the peer check of the side under test stands in the way.
inline void openToEveryone(const QString &folder, const QString &socketPath)
{
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    ::chmod(QFile::encodeName(socketPath).constData(), 0777);
}

inline Outcome sendAsNobody(const QString &socketPath, const QByteArray &frame)
{
    const QByteArray nativePath = QFile::encodeName(socketPath);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(CannotSwitchUser);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        qstrncpy(addr.sun_path, nativePath.constData(), sizeof(addr.sun_path));
        if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0)
            ::_exit(CannotConnect);
        if (::write(fd, frame.constData(), size_t(frame.size())) < 0)
            ::_exit(HungUp);
        char c;
        ::_exit(::read(fd, &c, 1) <= 0 ? HungUp : Answered);
    }
    int status = -1;
    QDeadlineTimer deadline(60000);
    while (::waitpid(child, &status, WNOHANG) != child) {
        if (deadline.hasExpired()) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return Lost;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return WIFEXITED(status) ? Outcome(WEXITSTATUS(status)) : Lost;
}

} // namespace ForeignUserPeer
