#pragma once

#include <QString>

#include <functional>

class QNetworkReply;
class QObject;
class SchedulerTimer;

// The one transfer time-out of every network request the launcher makes
// (lobby calls, the profile, game files, clips): a request that moves no
// byte for this long is given up and reported like any other I/O error.
class TransferTimeout
{
public:
    TransferTimeout() = delete;

    // 30 s unless set; 0 turns the time-out off. Applies to requests started later.
    static int milliseconds();
    static void setMilliseconds(int ms);

    static inline const QString Text = QStringLiteral("Request timed out");

    // Starts the time-out of reply on a Scheduler timer (so tests run it on
    // virtual time) that the headers, every chunk read and every byte sent
    // restart, and that stops when the reply finishes. onTimeout runs in
    // context's thread when it fires while the reply is still running.
    // Returns the timer (owned by reply), or nullptr when the time-out is off.
    static SchedulerTimer *arm(QNetworkReply *reply, const QObject *context, std::function<void()> onTimeout);
};
