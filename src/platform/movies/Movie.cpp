#include "Movie.h"

#include "platform/Scheduler.h"

#include <cmath>

Movie::Movie(QQuickItem *parent)
    : QQuickItem(parent)
    , m_timer(Scheduler::current().createTimer(this))
{
    connect(m_timer, &SchedulerTimer::timeout, this, &Movie::tick);
}

void Movie::setTotalFrames(int frames)
{
    frames = qMax(1, frames);
    if (frames == m_totalFrames)
        return;
    m_totalFrames = frames;
    if (m_currentFrame > m_totalFrames)
        setFrame(m_totalFrames);
    Q_EMIT totalFramesChanged();
}

void Movie::setFrameRate(qreal fps)
{
    // A zero or broken rate would spin the timer; keep the timeline usable.
    if (!std::isfinite(fps) || fps <= 0)
        fps = 24;
    fps = qMin<qreal>(fps, 120);
    if (qFuzzyCompare(fps, m_frameRate))
        return;
    m_frameRate = fps;
    syncTimer();
    Q_EMIT frameRateChanged();
}

void Movie::setAutoPlay(bool on)
{
    if (on == m_autoPlay)
        return;
    m_autoPlay = on;
    Q_EMIT autoPlayChanged();
}

void Movie::setSoundVolume(qreal volume)
{
    volume = std::isfinite(volume) ? qBound<qreal>(0, volume, 1) : 0;
    if (qFuzzyCompare(volume + 1, m_soundVolume + 1))
        return;
    m_soundVolume = volume;
    Q_EMIT soundVolumeChanged();
}

void Movie::play()
{
    if (m_playing)
        return;
    m_playing = true;
    syncTimer();
    Q_EMIT playingChanged();
}

void Movie::stop()
{
    if (!m_playing)
        return;
    m_playing = false;
    syncTimer();
    Q_EMIT playingChanged();
}

void Movie::gotoAndPlay(int frame)
{
    setFrame(frame);
    play();
}

void Movie::gotoAndStop(int frame)
{
    setFrame(frame);
    stop();
}

void Movie::nextFrame()
{
    setFrame(m_currentFrame < m_totalFrames ? m_currentFrame + 1 : m_totalFrames);
}

QList<Movie *> Movie::nestedMovies() const
{
    QList<Movie *> found;
    QList<QQuickItem *> pending = childItems();
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (auto *movie = qobject_cast<Movie *>(item))
            found << movie;
        else
            pending << item->childItems();
    }
    return found;
}

void Movie::silenceAll()
{
    for (Movie *nested : nestedMovies())
        nested->silenceAll();
    setSoundVolume(0);
    stop();
}

void Movie::componentComplete()
{
    QQuickItem::componentComplete();
    if (m_autoPlay)
        play();
}

void Movie::tick()
{
    setFrame(m_currentFrame < m_totalFrames ? m_currentFrame + 1 : 1);
    Q_EMIT frameEntered(m_currentFrame);
}

void Movie::setFrame(int frame)
{
    frame = qBound(1, frame, m_totalFrames);
    if (frame == m_currentFrame)
        return;
    m_currentFrame = frame;
    Q_EMIT currentFrameChanged();
}

void Movie::syncTimer()
{
    if (!m_playing) {
        m_timer->stop();
        return;
    }
    m_timer->setInterval(qMax(1, int(std::lround(1000.0 / m_frameRate))));
    m_timer->start();
}
