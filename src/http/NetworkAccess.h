#pragma once

#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// The one network access manager of the thread and the transfer time-out of
// every request made through it.
class NetworkAccess
{
public:
    NetworkAccess() = delete;

    static QNetworkAccessManager *manager();

    // Milliseconds without a byte moving after which a request is aborted
    // and reported as failed (30 s unless set; 0 turns the time-out off).
    static int transferTimeoutMs();
    static void setTransferTimeoutMs(int ms);

    // Starts the time-out of reply on a Scheduler timer that every byte of
    // progress restarts; when it fires the reply is aborted and timedOut()
    // tells it apart from a cancel.
    static void armTimeout(QNetworkReply *reply);
    static bool timedOut(const QNetworkReply *reply);

    static inline const QString TimeoutText = QStringLiteral("Request timed out");
};
