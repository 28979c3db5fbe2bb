/*
 * Watches a hosted game from a polling timer, then plays it through a chain of signals: each
 * finished round takes a screenshot and schedules the next spin, until the requested count is
 * reached. The game is reached only through its property, signal and method names, so nothing here
 * depends on its type. Each ending goes out through done(), true after the last round and false
 * when a spin is refused or a round fails.
 */
#include "DemoDriver.h"
#include "DemoHost.h"

#include "lobby/jackpot/WinClip.h"
#include "lobby/launcher/Launcher.h"

#include <QDir>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

Q_LOGGING_CATEGORY(lcDemoLaunch, "quaylight.demo.launch")


DemoDriver::DemoDriver(DemoHost *host, int rounds, const QString &screenshots, QObject *parent)
    : QObject(parent), m_host(host), m_poll(new QTimer(this)), m_rounds(rounds), m_screenshots(screenshots)
{
    QDir().mkpath(m_screenshots);
    m_poll->setInterval(250);
    connect(m_poll, &QTimer::timeout, this, &DemoDriver::lookForGame);
    m_poll->start();
}

void DemoDriver::lookForGame()
{
    m_game = m_host ? m_host->findGame(QStringLiteral("demoSlot")) : nullptr;
    // The game is ready once the server's balance shows.
    if (!m_game || m_game->property("balanceText").toString() == QLatin1String("-"))
        return;
    m_poll->stop();
    qCInfo(lcDemoLaunch) << "Game on stage, balance" << m_game->property("balanceText").toString();
    // The poll is already stopped here; a second pass would connect these signals twice and count
    // each round double. The string form is needed because m_game is a plain QObject whose signals
    // are looked up by signature at run time.
    connect(m_game, SIGNAL(roundFinished(QString,QString)), this, SLOT(onRoundFinished(QString,QString)));
    connect(m_game, SIGNAL(roundFailed(QString)), this, SLOT(onRoundFailed(QString)));
    // A round that wins the jackpot waits behind the win clip: look at it,
    // then close it as a player would.
    if (WinClip *clip = m_host->launcher() ? m_host->launcher()->winClip() : nullptr) {
        connect(clip, &WinClip::showingChanged, this, [this, clip](bool showing) {
            if (!showing)
                return;
            // With the clip as context, the shot is dropped if the clip is destroyed within the
            // 800 ms. The round is not counted yet, hence the + 1: a jackpot in round 2 is saved
            // as 02-jackpot, next to the later 02-round.
            QTimer::singleShot(800, clip, [this, clip] {
                shoot(QStringLiteral("%1-jackpot").arg(m_played + 1, 2, 10, QLatin1Char('0')));
                clip->close();
            });
        });
    }
    shoot(QStringLiteral("00-loaded"));
    spin();
}

void DemoDriver::spin()
{
    QVariant started;
    // An untyped QML function returns a QVariant, so the return argument must be one. A missing
    // method and a false result both end the run, since no round would be under way to report
    // back.
    if (!m_game || !QMetaObject::invokeMethod(m_game, "spin", Q_RETURN_ARG(QVariant, started)) || !started.toBool()) {
        qCWarning(lcDemoLaunch) << "The game would not spin";
        Q_EMIT done(false);
    }
}

void DemoDriver::onRoundFinished(const QString &balance, const QString &win)
{
    // Counted first, because the log line, the file name and finished() all use the new number.
    ++m_played;
    qCInfo(lcDemoLaunch).noquote() << QStringLiteral("Round %1 of %2: win %3, balance %4").arg(m_played).arg(m_rounds).arg(win, balance);
    shoot(QStringLiteral("%1-round").arg(m_played, 2, 10, QLatin1Char('0')));
    if (finished()) {
        Q_EMIT done(true);
        return;
    }
    // Let the player see the result for a moment.
    QTimer::singleShot(400, this, &DemoDriver::spin);
}

void DemoDriver::onRoundFailed(const QString &reason)
{
    qCWarning(lcDemoLaunch) << "Round failed:" << reason;
    shoot(QStringLiteral("failed"));
    Q_EMIT done(false);
}

void DemoDriver::shoot(const QString &name)
{
    if (!m_host)
        return;
    const QString path = QDir(m_screenshots).filePath(name + QStringLiteral(".png"));
    // A picture that cannot be saved is only logged; the rounds go on and the result passed to
    // done() is unaffected.
    if (!m_host->view()->grabWindow().save(path))
        qCWarning(lcDemoLaunch) << "Cannot save" << path;
}
