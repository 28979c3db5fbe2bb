#pragma once

#include "platform/TransferTimeout.h"

#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QUrl;

// The one network road of the launcher: the network access manager of the
// thread, and the rules every request made through it follows (transfer
// time-out, body cap, redirects kept in their origin, URLs fit for a log).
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

    // Watches reply against maxBodyBytes(), or against limit; tooLarge()
    // tells that abort apart. What has arrived is watched as well as the
    // announced length, so a chunked or close-delimited body is cut there
    // too. For replies read once they finish.
    static void armBodyLimit(QNetworkReply *reply);
    static void armBodyLimit(QNetworkReply *reply, qint64 limit);
    static bool tooLarge(const QNetworkReply *reply);

    static inline const QString TooLargeText = QStringLiteral("Response body too large");

    // Same scheme, host (case-insensitive) and port (the scheme's default
    // when none is written).
    static bool sameOrigin(const QUrl &a, const QUrl &b);

    // For a request whose headers or answer belong to its own origin (a
    // cookie, the profile): its redirects are followed only while they stay
    // in the origin of its first URL, checked on every hop. Call on the
    // request before it is sent, then armRedirectRule on its reply; a
    // redirect elsewhere aborts the reply, and redirectRefused() tells that
    // abort apart.
    static void keepRedirectsInOrigin(QNetworkRequest &request);
    static void armRedirectRule(QNetworkReply *reply);
    static bool redirectRefused(const QNetworkReply *reply);

    // Why reply failed, fit for a log line: the transport's own text names
    // the URL with its query, which is cut here (written as logForm does).
    static QString errorText(const QNetworkReply *reply);
    // url without its query, user info and fragment, fully percent-encoded,
    // so that a value put into it encoded (UrlValue::encode) shows exactly
    // so and can be redacted.
    static QString logForm(const QUrl &url);

    static inline const QString RedirectRefusedText = QStringLiteral("Redirect to another origin refused");
};
