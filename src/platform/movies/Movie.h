#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class SchedulerTimer;

// The timeline of a compiled movie's root (and of any nested clip): frames
// 1..totalFrames advanced by a Scheduler timer at frameRate while playing,
// wrapping to the first frame after the last, as a timeline does.
class Movie : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(int currentFrame READ currentFrame NOTIFY currentFrameChanged)
    Q_PROPERTY(int totalFrames READ totalFrames WRITE setTotalFrames NOTIFY totalFramesChanged)
    Q_PROPERTY(qreal frameRate READ frameRate WRITE setFrameRate NOTIFY frameRateChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(bool autoPlay READ autoPlay WRITE setAutoPlay NOTIFY autoPlayChanged)
    Q_PROPERTY(qreal soundVolume READ soundVolume WRITE setSoundVolume NOTIFY soundVolumeChanged)
    QML_ELEMENT

public:
    explicit Movie(QQuickItem *parent = nullptr);

    int currentFrame() const { return m_currentFrame; }
    int totalFrames() const { return m_totalFrames; }
    void setTotalFrames(int frames);
    qreal frameRate() const { return m_frameRate; }
    void setFrameRate(qreal fps);
    bool isPlaying() const { return m_playing; }
    bool autoPlay() const { return m_autoPlay; }
    void setAutoPlay(bool on);
    qreal soundVolume() const { return m_soundVolume; }
    void setSoundVolume(qreal volume);

    Q_INVOKABLE void play();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void gotoAndPlay(int frame);
    Q_INVOKABLE void gotoAndStop(int frame);
    Q_INVOKABLE void nextFrame();

    // The timelines directly inside this one (not those inside them).
    Q_INVOKABLE QList<Movie *> nestedMovies() const;
    // Silences and stops this timeline and every nested one, depth first.
    Q_INVOKABLE void silenceAll();

Q_SIGNALS:
    void currentFrameChanged();
    void totalFramesChanged();
    void frameRateChanged();
    void playingChanged();
    void autoPlayChanged();
    void soundVolumeChanged();
    // Raised on every frame the timeline enters while playing (also when it
    // stays on a one-frame timeline), so watchers see each displayed frame.
    void frameEntered(int frame);

protected:
    void componentComplete() override;

private:
    void tick();
    void setFrame(int frame);
    void syncTimer();

    SchedulerTimer *m_timer = nullptr;
    int m_currentFrame = 1;
    int m_totalFrames = 1;
    qreal m_frameRate = 24;
    bool m_playing = false;
    bool m_autoPlay = true;
    qreal m_soundVolume = 1;
};
