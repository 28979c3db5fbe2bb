#pragma once

#include "platform/SoundSystem.h"
#include "platform/sound/PcmClip.h"

#include <QAudio>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QPointer>

#include <atomic>
#include <memory>

class QAudioSink;
class QIODevice;
class QNetworkReply;

// The sound output over Qt Multimedia. A sound is fetched (http(s) through
// the program's network access under its transfer time-out, local and
// resource files read on the thread pool), decoded off the event loop and
// kept as 16-bit samples; each play is a short-lived audio sink on the
// default output whose samples are scaled by masterVolume as they are read.
// Every failure only drops that sound and is logged under "quaylight.sound".
class QtSoundSystem final : public SoundSystem
{
    Q_OBJECT

public:
    // A short sound is far below this; a bigger download is cut off.
    static constexpr qint64 DefaultMaxSoundBytes = 8 * 1024 * 1024;
    // Plays at the same time; the oldest stops for a new one beyond this.
    static constexpr int MaxVoices = 8;

    explicit QtSoundSystem(QObject *parent = nullptr);
    ~QtSoundSystem() override;

    // True when some audio output device exists and a short silent clip
    // starts on it without an error.
    bool probeChannel() override;
    // A later load under the same name replaces the earlier one.
    void load(const QString &name, const QUrl &url) override;
    // True once the sound is fetched and decoded.
    bool has(const QString &name) const override;
    void play(const QString &name) override;
    void clear() override;

    // A reader of the named sound's samples through the master volume, as
    // every play reads them; nullptr when the sound is not loaded.
    QIODevice *reader(const QString &name, QObject *parent = nullptr) const;

    qint64 maxSoundBytes() const { return m_maxBytes; }
    void setMaxSoundBytes(qint64 bytes) { m_maxBytes = bytes > 0 ? bytes : DefaultMaxSoundBytes; }

    // Sounds playing now (the probe's clip included).
    int playingCount() const { return int(m_voices.size()); }
    // True when this machine has an audio output device at all.
    static bool hasOutputDevice();

    // Whether the program should make real sound: not under the offscreen or
    // minimal platforms (CI, tests, the headless demo), nor when the switch
    // QL_SOUND is "silent".
    static bool wanted(const QString &platformName, const QString &switchValue);

private:
    struct Pending
    {
        quint64 id = 0;
        QPointer<QNetworkReply> reply;
        QPointer<QObject> watcher;
    };
    struct Voice
    {
        QPointer<QAudioSink> sink;
        QPointer<QIODevice> source;
    };

    void fetchNetwork(const QString &name, quint64 id, const QUrl &url);
    void fetchLocal(const QString &name, quint64 id, const QString &path, const QUrl &url);
    void decode(const QString &name, quint64 id, const QByteArray &bytes, const QUrl &url);
    // Runs on the loop when work (a read and decode off it) ends.
    template<class Result>
    void watchLoad(const QString &name, quint64 id, const QUrl &url, const QFuture<Result> &work);
    void finishLoad(const QString &name, quint64 id, std::optional<PcmClip> clip, const QString &error,
                    const QUrl &url);
    bool isCurrent(const QString &name, quint64 id) const;
    void drop(const QString &name, const QUrl &url, const QString &why);
    bool startVoice(const PcmClip &clip);
    void onVoiceState(QAudioSink *sink, QAudio::State state);
    void stopVoice(int index);
    void abortPending(Pending &pending);

    QHash<QString, PcmClip> m_clips;
    QHash<QString, Pending> m_pending;
    QList<Voice> m_voices;
    std::shared_ptr<std::atomic<double>> m_gain;
    qint64 m_maxBytes = DefaultMaxSoundBytes;
    quint64 m_nextId = 1;
};
