#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

class DemoHost;
class QTimer;

// Plays the demo game headless: waits for the game's root to appear in the
// window, spins the given number of rounds one after another, saves a
// screenshot after each (and of a jackpot win clip before it closes it),
// then asks the host to close the game.
class DemoDriver : public QObject
{
    Q_OBJECT

public:
    DemoDriver(DemoHost *host, int rounds, const QString &screenshots, QObject *parent = nullptr);

    int roundsPlayed() const { return m_played; }
    bool finished() const { return m_played >= m_rounds; }

Q_SIGNALS:
    // All rounds played (or one failed): the host closes the game.
    void done(bool ok);

private Q_SLOTS:
    void onRoundFinished(const QString &balance, const QString &win);
    void onRoundFailed(const QString &reason);

private:
    void lookForGame();
    void spin();
    void shoot(const QString &name);

    QPointer<DemoHost> m_host;
    QPointer<QObject> m_game;
    QTimer *m_poll = nullptr;
    int m_rounds = 0;
    int m_played = 0;
    QString m_screenshots;
};
