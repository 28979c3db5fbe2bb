#pragma once

#include "utils/Checked.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

// The application's own URL and the root URL against which the launcher's
// relative resource paths resolve. Process-wide, one thread.
class MvUrlUtils
{
public:
    MvUrlUtils() = delete;

    static inline const QString ParametersAbsentError = QStringLiteral("Invalid url [Parameters absent]");

    // The URL of the application's own main file; "" without an application.
    static QString appUrl();
    // Replaces what the runtime reports (a web page build, tests); a null
    // text restores the runtime's value.
    static void setAppUrl(const QString &url);

    // Unset until written; reading it unset takes getRoot(appUrl) and keeps it.
    static QString rootUrl();
    static void setRootUrl(const QString &url);
    // The next read computes the root from appUrl again.
    static void unsetRootUrl();

    static QString makeUrl(const QString &a, const QString &b);
    static QString getResUrl(const QString &path);
    static QString makeResUrl(const QString &path);
    // The URL of the profile named name (from a link or a page): name
    // resolved by makeResUrl, taken only when it is an http(s) URL in the
    // root URL's origin; otherwise a failure that says why. The profile
    // names the code the launcher runs and is handed to it, so no road may
    // point it at a local file or another host.
    static Checked<QString> profileUrl(const QString &name);

    // The query variables of url, form-decoded; fails with
    // ParametersAbsentError without a "?" or when a required name is
    // absent or empty.
    static Checked<QVariantMap> parseUrlVars(const QString &url, const QStringList &required = {});

    // The folder of appUrl below its root ("a/b"); "" when appUrl is not an
    // http(s) URL, since it then has no root to cut off.
    static QString appContext();
    static QString defaultMainSwf();
};

// Picks a JSON object's text out of a longer text (the launch link).
class MvUtils
{
public:
    MvUtils() = delete;
    // From the first "{" to the last "}" on that line, with at least one
    // character between; "" when there is none.
    static QString extractJson(const QString &text);
};
