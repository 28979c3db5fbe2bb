/*
 * Answers every RuntimeFacts question from a public field, read afresh on each call, so a test can
 * change a fact midway and the next caller sees it.
 */
#pragma once

#include "platform/RuntimeFacts.h"

// Runtime facts a test sets field by field; installs itself as the current
// facts for its lifetime. Defaults describe a Linux desktop app at UTC.
class FakeRuntimeFacts final : public RuntimeFacts
{
public:
    // Keep one instance alive at a time: the destructor sets the current facts to null and does
    // not bring back an earlier instance.
    FakeRuntimeFacts() { RuntimeFacts::setCurrent(this); }
    ~FakeRuntimeFacts() override { RuntimeFacts::setCurrent(nullptr); }
    // A copy would not install itself, yet its destructor would still clear the current facts.
    FakeRuntimeFacts(const FakeRuntimeFacts &) = delete;
    FakeRuntimeFacts &operator=(const FakeRuntimeFacts &) = delete;

    QString versionText = QStringLiteral("LNX 6,4,2,0");
    bool installedApp = true;
    QString manufacturerText = QStringLiteral("Quaylight linux");
    QString osText = QStringLiteral("Linux 6.1");
    QStringList languageList{QStringLiteral("en-US")};
    QString languageCode = QStringLiteral("en");
    QSize screen{1920, 1080};
    double dpi = 96;
    int timeZoneMinutes = 0;
    // No clock runs behind this; time passes only when a test raises the value.
    qint64 uptime = 0;
    QSizeF appSize{1280, 720};
    bool workers = true;

    QString version() const override { return versionText; }
    bool isInstalledApp() const override { return installedApp; }
    QString manufacturer() const override { return manufacturerText; }
    QString os() const override { return osText; }
    QStringList languages() const override { return languageList; }
    QString language() const override { return languageCode; }
    QSize screenResolution() const override { return screen; }
    double screenDpi() const override { return dpi; }
    int timeZoneOffsetMinutes() const override { return timeZoneMinutes; }
    qint64 uptimeMs() const override { return uptime; }
    QSizeF applicationSize() const override { return appSize; }
    bool workersSupported() const override { return workers; }
};
