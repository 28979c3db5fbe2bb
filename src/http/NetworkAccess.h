#pragma once

#include "platform/TransferTimeout.h"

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

    // The launcher's one transfer time-out (TransferTimeout): milliseconds
    // without a byte moving after which a request is aborted and reported as
    // failed (30 s unless set; 0 turns the time-out off).
    static int transferTimeoutMs();
    static void setTransferTimeoutMs(int ms);

    // Starts the time-out of reply; when it fires the reply is aborted and
    // timedOut() tells it apart from a cancel.
    static void armTimeout(QNetworkReply *reply);
    static bool timedOut(const QNetworkReply *reply);

    static inline const QString TimeoutText = TransferTimeout::Text;
};
