#pragma once

#include <QObject>

class LauncherParams;
class SchedulerTimer;

// Keeps the lobby session alive while the app runs: a ping to the lobby
// every KeepAliveIntervalMs, with the lobby's cookies, answered or not.
class KeepAlive : public QObject
{
    Q_OBJECT

public:
    static constexpr int KeepAliveIntervalMs = 30000;

    using QObject::QObject;

    // Only for parameters with "cookies"; once.
    void startKeepAlive(LauncherParams *params);
    bool isRunning() const { return m_timer; }

private:
    void sendPing();

    SchedulerTimer *m_timer = nullptr;
};
