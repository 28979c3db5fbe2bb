#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QUrl>

#include <functional>

// The player under the two video clips: a media player with states, frames
// and metadata. Tests put a scripted fake in its place.
class VideoBackend : public QObject
{
    Q_OBJECT

public:
    enum class Status { Idle, Loading, Ready, Playing, Paused, Ended, NotFound, InvalidMedia, Failed };
    Q_ENUM(Status)

    using QObject::QObject;

    // The whole media, already fetched; url names it (for its format).
    virtual void setSourceData(const QByteArray &bytes, const QUrl &url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setLooping(bool looping) = 0;
    virtual QSize naturalSize() const = 0;

    using Factory = std::function<VideoBackend *(QObject *parent)>;
    // The backend every video clip makes (the media player when none is set).
    static void setFactory(Factory factory);
    static VideoBackend *create(QObject *parent);

    // Picks the media backend before the first player exists, unless
    // QT_MEDIA_BACKEND names one: "ffmpeg" where its plug-in is installed
    // (Qt's default here crashed while loading a clip). Returns the choice
    // in force ("" for Qt's default).
    static QString chooseMediaBackend();

Q_SIGNALS:
    void statusChanged(VideoBackend::Status status);
    void frameChanged(const QImage &frame);
    // The stream's size is known (its metadata arrived).
    void metaDataReady(const QSize &size);
};

// The production backend: QMediaPlayer decoding into a video sink.
class MediaPlayerBackend final : public VideoBackend
{
    Q_OBJECT

public:
    explicit MediaPlayerBackend(QObject *parent = nullptr);
    ~MediaPlayerBackend() override;

    void setSourceData(const QByteArray &bytes, const QUrl &url) override;
    void play() override;
    void pause() override;
    void stop() override;
    void setLooping(bool looping) override;
    QSize naturalSize() const override { return m_size; }

private:
    struct Parts;
    Parts *m_parts = nullptr;
    QSize m_size;
    bool m_reportedMeta = false;
    bool m_atEnd = false;
};
