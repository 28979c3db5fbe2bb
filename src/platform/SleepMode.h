#pragma once

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// The system's idle mode while a game runs: kept awake (no screen saver, no
// dimming) when asked, the normal idle mode otherwise. Each platform keeps
// its own road behind this seam.
class SleepMode : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void setStayActive(bool stayActive) = 0;

    // The road of this platform: the desktop's screen saver on Linux; on
    // the others the system's own idle policy stands.
    static std::unique_ptr<SleepMode> createForPlatform(QObject *parent = nullptr);
};

// Linux desktops: the freedesktop screen saver, told over the session bus
// (org.freedesktop.ScreenSaver Inhibit / UnInhibit). Calls never wait for
// their answer; an inhibition also ends when this process leaves the bus.
class ScreenSaverSleepMode final : public SleepMode
{
    Q_OBJECT

public:
    static inline const QString Service = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString Path = QStringLiteral("/org/freedesktop/ScreenSaver");
    static inline const QString Interface = QStringLiteral("org.freedesktop.ScreenSaver");

    explicit ScreenSaverSleepMode(const QDBusConnection &bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~ScreenSaverSleepMode() override;

    void setStayActive(bool stayActive) override;
    bool isInhibited() const { return m_cookie.has_value(); }

Q_SIGNALS:
    // After each answer of the bus (for tests and logs).
    void settled();

private:
    void inhibit();
    void release();
    static void sendRelease(QDBusConnection bus, uint cookie);

    QDBusConnection m_bus;
    std::optional<uint> m_cookie;
    bool m_wanted = false;
    bool m_asking = false;
    QDBusPendingCall m_inhibitCall = QDBusPendingCall::fromError(QDBusError());
};
