#pragma once

#include <QString>

// Where and how the launcher runs, asked anew of RuntimeFacts on each call,
// and the client-information string that describes the device to servers.
class Platform
{
public:
    Platform() = delete;

    static bool isAndroid();
    static bool isIOS();
    static bool isWindows();
    static bool isMacintosh();
    static bool isLinux();
    static bool isMobile() { return isAndroid() || isIOS(); }
    // Where true, no caller runs work in background workers.
    static bool isFlashPlayerOutdated() { return isAndroid() || isLinux() || isIOS(); }
    // An installed app, not code inside a web page.
    static bool isAir();

    // Built anew on each call; from the page's "getClientInfo" when a page
    // bridge is available.
    static QString info();
    // "GMT 0300" for UTC+3, "GMT-0500" for UTC-5 (offset = UTC minus local).
    static QString timeZoneText(int offsetMinutes);
};
