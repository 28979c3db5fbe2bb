#pragma once

#include <QObject>
#include <QPointer>

class CasinoAppConfig;
class RepeatTimer;

// Raises due() every realtyCheckInterval seconds after start(). The interval
// is read again before each wait, so a session that lost its profile, or one
// whose interval is off (-1) or not a positive time, ends the chain.
class StatisticsTimer : public QObject
{
    Q_OBJECT

public:
    explicit StatisticsTimer(QObject *parent = nullptr);

    void setProfile(CasinoAppConfig *profile);
    bool isArmed() const;

    void start();
    void stop();

Q_SIGNALS:
    void due();

private:
    void arm();
    void onFired();

    QPointer<CasinoAppConfig> m_profile;
    RepeatTimer *m_timer = nullptr;
    bool m_stopped = false;
};
