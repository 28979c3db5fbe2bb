/*
 * Wraps QMediaPlayer behind the backend interface the video clips use. create() hands out the
 * factory's product or a MediaPlayerBackend, which settles the media plug-in before its player
 * exists. The player's signals are translated into the smaller set of statuses, frames and one
 * size report for each source. m_reportedMeta and m_atEnd hold back repeats, and setSourceData()
 * resets both.
 */
#include "VideoBackend.h"

#include <QAudioOutput>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QVideoFrame>
#include <QVideoSink>

#include <memory>

namespace {
// Empty until setFactory() is called; an empty function makes create() use the media player.
VideoBackend::Factory g_factory;
}

void VideoBackend::setFactory(Factory factory)
{
    g_factory = std::move(factory);
}

VideoBackend *VideoBackend::create(QObject *parent)
{
    return g_factory ? g_factory(parent) : new MediaPlayerBackend(parent);
}

QString VideoBackend::chooseMediaBackend()
{
    // Worked out on the first call and kept, so later changes to the environment variable do not
    // alter the answer.
    static const QString chosen = [] {
        const QString set = qEnvironmentVariable("QT_MEDIA_BACKEND");
        if (!set.isEmpty())
            return set;
        for (const QString &dir : QCoreApplication::libraryPaths()) {
            const QStringList plugins = QDir(dir + QStringLiteral("/multimedia"))
                                            .entryList({QStringLiteral("*ffmpeg*")}, QDir::Files);
            if (!plugins.isEmpty()) {
                // Qt Multimedia reads this variable when it loads its plug-in, so it has to be set
                // before any player is made.
                qputenv("QT_MEDIA_BACKEND", "ffmpeg");
                return QStringLiteral("ffmpeg");
            }
        }
        return QString();
    }();
    return chosen;
}

// Members are destroyed in reverse order: the player goes before the buffer it reads from, so
// source must stay declared first.
struct MediaPlayerBackend::Parts
{
    std::unique_ptr<QBuffer> source;
    QMediaPlayer player;
    QVideoSink sink;
    QAudioOutput audio;
};

MediaPlayerBackend::MediaPlayerBackend(QObject *parent)
    : VideoBackend(parent)
    , m_parts((chooseMediaBackend(), new Parts)) // before Qt's media layer starts
{
    QMediaPlayer &player = m_parts->player;
    player.setVideoSink(&m_parts->sink);
    player.setAudioOutput(&m_parts->audio);
    connect(&m_parts->sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        // A frame without a picture converts to a null image and is not passed on.
        const QImage image = frame.toImage();
        if (image.isNull())
            return;
        if (image.size() != m_size) {
            m_size = image.size();
            // Serves media whose metadata names no resolution: the size is taken from a frame and
            // announced ahead of that frame.
            if (!m_reportedMeta) {
                m_reportedMeta = true;
                Q_EMIT metaDataReady(m_size);
            }
        }
        Q_EMIT frameChanged(image);
    });
    connect(&player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        switch (status) {
        case QMediaPlayer::LoadingMedia: Q_EMIT statusChanged(Status::Loading); break;
        case QMediaPlayer::LoadedMedia: {
            const QSize size = m_parts->player.metaData().value(QMediaMetaData::Resolution).toSize();
            // The size goes out before Ready, so a listener already knows it when that status
            // comes.
            if (size.isValid() && !m_reportedMeta) {
                m_size = size;
                m_reportedMeta = true;
                Q_EMIT metaDataReady(size);
            }
            Q_EMIT statusChanged(Status::Ready);
            break;
        }
        case QMediaPlayer::EndOfMedia:
            // Stopping at the end can report the end once more; say it once.
            if (!m_atEnd) {
                m_atEnd = true;
                Q_EMIT statusChanged(Status::Ended);
            }
            break;
        case QMediaPlayer::InvalidMedia: Q_EMIT statusChanged(Status::InvalidMedia); break;
        default: break;
        }
    });
    connect(&player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        if (state == QMediaPlayer::PlayingState)
            Q_EMIT statusChanged(Status::Playing);
        else if (state == QMediaPlayer::PausedState)
            Q_EMIT statusChanged(Status::Paused);
    });
    connect(&player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString &) {
        // A source that is missing or may not be opened counts as NotFound; errors without a case
        // of their own become Failed.
        if (error == QMediaPlayer::ResourceError || error == QMediaPlayer::AccessDeniedError)
            Q_EMIT statusChanged(Status::NotFound);
        else if (error == QMediaPlayer::FormatError)
            Q_EMIT statusChanged(Status::InvalidMedia);
        else if (error != QMediaPlayer::NoError)
            Q_EMIT statusChanged(Status::Failed);
    });
}

MediaPlayerBackend::~MediaPlayerBackend()
{
    // Stopped while the parts are whole, because the signal handlers may still read them.
    m_parts->player.stop();
    delete m_parts;
}

void MediaPlayerBackend::setSourceData(const QByteArray &bytes, const QUrl &url)
{
    m_reportedMeta = false;
    m_atEnd = false;
    // The player reads the bytes from memory; the former buffer goes only
    // once the player has let go of it.
    auto source = std::make_unique<QBuffer>();
    source->setData(bytes);
    // The player needs a device that is already open for reading.
    source->open(QIODevice::ReadOnly);
    m_parts->player.setSourceDevice(source.get(), url);
    m_parts->source = std::move(source);
}

void MediaPlayerBackend::play()
{
    // Lets the next end be reported, which a looping clip relies on when it calls stop() and then
    // play().
    m_atEnd = false;
    m_parts->player.play();
}

void MediaPlayerBackend::pause()
{
    m_parts->player.pause();
}

void MediaPlayerBackend::stop()
{
    // m_atEnd stays as it is, so an end repeated by the stop itself is swallowed.
    m_parts->player.stop();
}

void MediaPlayerBackend::setLooping(bool looping)
{
    // A loop count of 1 plays the media once.
    m_parts->player.setLoops(looping ? QMediaPlayer::Infinite : 1);
}
