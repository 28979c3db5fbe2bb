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

    // The largest response body a request may receive, in bytes (64 MiB
    // unless set; lobby answers and profiles are a few kilobytes). A larger
    // body, announced or received, aborts the request as an I/O failure.
    static qint64 maxBodyBytes();
    static void setMaxBodyBytes(qint64 bytes);

    // Watches reply against maxBodyBytes(); tooLarge() tells that abort apart.
    static void armBodyLimit(QNetworkReply *reply);
    static bool tooLarge(const QNetworkReply *reply);

    static inline const QString TooLargeText = QStringLiteral("Response body too large");
};
