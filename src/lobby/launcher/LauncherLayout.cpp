/*
 * Holds the state that the launcher's view binds to. The setters signal only real changes, so the
 * launcher may repeat a call without causing binding updates.
 */
#include "LauncherLayout.h"

LauncherLayout::LauncherLayout(QQuickItem *parent)
    : QQuickItem(parent)
    , m_closeGameWindow(new LauncherWindow(this))
    , m_realtyStatWindow(new LauncherWindow(this))
    , m_sessionExpiredWindow(new LauncherWindow(this))
    , m_serverSlowWindow(new LauncherWindow(this))
{
}

void LauncherLayout::setGameTopInset(qreal inset)
{
    // qFuzzyCompare is unreliable near zero, so both sides are shifted by 1: 0 against 0 compares
    // 1 with 1 and returns, while 40 against 0 emits.
    if (qFuzzyCompare(inset + 1, m_gameTopInset + 1))
        return;
    m_gameTopInset = inset;
    Q_EMIT gameTopInsetChanged();
}

void LauncherLayout::setBarTabShown(bool shown)
{
    if (shown == m_barTabShown)
        return;
    m_barTabShown = shown;
    Q_EMIT barTabShownChanged();
}

void LauncherLayout::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void LauncherLayout::setGameOver(const QString &text, bool shown)
{
    if (text == m_gameOverText && shown == m_gameOverShown)
        return;
    m_gameOverText = text;
    m_gameOverShown = shown;
    Q_EMIT gameOverChanged();
}
