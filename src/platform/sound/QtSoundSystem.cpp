/*
 * Loads sounds by name and plays them on the default audio output. A load puts an entry with a
 * fresh id in the pending table; its bytes come from the network or a file and are decoded on the
 * thread pool. Unless it is replaced or cleared, it ends in finishLoad() or drop(), which store or
 * remove the clip and signal that. Plays and the probe start a voice, a sink fed by its own
 * reader, which ends when its samples run out. Pool tasks work on copies of their arguments and
 * touch none of the tables.
 */
#include "QtSoundSystem.h"

#include "platform/NetworkAccess.h"
#include "platform/LoggableUrl.h"
#include "platform/sound/ScaledPcmDevice.h"
#include "platform/sound/SoundLogging.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QMediaDevices>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtConcurrent/QtConcurrentRun>

namespace {

struct LoadResult
{
    std::optional<PcmClip> clip;
    QString error;
};

LoadResult decodeBytes(const QByteArray &bytes)
{
    LoadResult result;
    result.clip = decodeWave(bytes, &result.error);
    return result;
}

// Runs on the thread pool: a local or resource file, read whole up to the cap.
LoadResult readAndDecode(const QString &path, qint64 cap)
{
    // A pipe or a device named by a server's profile would hold a pool
    // thread for ever, or feed it without end.
    if (!QFileInfo(path).isFile())
        return {std::nullopt, QStringLiteral("not a regular file")};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, file.errorString()};
    if (file.size() > cap)
        return {std::nullopt, QStringLiteral("larger than %1 bytes").arg(cap)};
    // One byte past the cap tells too big from exactly full, even if the file grew after the size
    // check: with a cap of 100, 101 bytes read are refused and 100 pass.
    const QByteArray bytes = file.read(cap + 1);
    if (bytes.size() > cap)
        return {std::nullopt, QStringLiteral("larger than %1 bytes").arg(cap)};
    return decodeBytes(bytes);
}

} // namespace

QtSoundSystem::QtSoundSystem(QObject *parent)
    : SoundSystem(parent)
    , m_gain(std::make_shared<std::atomic<double>>(masterVolume()))
{
    // Readers share this atomic, so a new volume reaches voices already playing. Relaxed order is
    // enough, as the number guards no other data.
    connect(this, &SoundSystem::masterVolumeChanged, this,
            [this] { m_gain->store(masterVolume(), std::memory_order_relaxed); });
}

QtSoundSystem::~QtSoundSystem()
{
    clear();
}

bool QtSoundSystem::hasOutputDevice()
{
    return !QMediaDevices::defaultAudioOutput().isNull();
}

bool QtSoundSystem::wanted(const QString &platformName, const QString &switchValue)
{
    if (switchValue.trimmed().compare(QLatin1String("silent"), Qt::CaseInsensitive) == 0)
        return false;
    return platformName != QLatin1String("offscreen") && platformName != QLatin1String("minimal");
}

bool QtSoundSystem::probeChannel()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        qCWarning(lcSound) << "no audio output device";
        return false;
    }
    const QAudioFormat preferred = device.preferredFormat();
    // The device's preferred rate is used where it names one; at 48000 Hz the 50 ms make 2400
    // frames.
    const int rate = preferred.sampleRate() > 0 ? preferred.sampleRate() : 44100;
    return startVoice(silentClip(rate, 1, 50));
}

void QtSoundSystem::load(const QString &name, const QUrl &url)
{
    // The earlier load is cut off, and its id stops matching, so a late result of it is ignored.
    if (auto it = m_pending.find(name); it != m_pending.end()) {
        abortPending(*it);
        m_pending.erase(it);
    }
    // The former clip goes at once: has() is false until the new load succeeds, and a failed one
    // does not bring it back.
    m_clips.remove(name);
    const quint64 id = m_nextId++;
    // Entered before any fetch starts: the fetches write through m_pending[name], which would
    // otherwise create an entry with id 0 that no load carries.
    m_pending.insert(name, Pending{id, {}, {}});

    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        fetchNetwork(name, id, url);
    } else if (scheme == QLatin1String("file") && url.isLocalFile()) {
        fetchLocal(name, id, url.toLocalFile(), url);
    } else if (scheme == QLatin1String("qrc")) {
        // Qt's file classes name resources with a leading colon: qrc:/a/b.wav is read as
        // :/a/b.wav.
        fetchLocal(name, id, QLatin1Char(':') + url.path(), url);
    } else {
        // Reported on the next turn, like every other outcome of a load.
        QMetaObject::invokeMethod(
            this,
            [this, name, id, url] {
                // Another load or clear() may have come between the call and this turn.
                if (isCurrent(name, id))
                    drop(name, url, QStringLiteral("unsupported address"));
            },
            Qt::QueuedConnection);
    }
}

void QtSoundSystem::fetchNetwork(const QString &name, quint64 id, const QUrl &url)
{
    QNetworkReply *reply = NetworkAccess::manager()->get(QNetworkRequest(url));
    NetworkAccess::armTimeout(reply);
    // Copied, so a later setMaxSoundBytes() changes neither the limit nor the message of this
    // download.
    const qint64 cap = m_maxBytes;
    NetworkAccess::armBodyLimit(reply, cap);
    connect(reply, &QNetworkReply::finished, this, [this, reply, name, id, url, cap] {
        reply->deleteLater();
        if (!isCurrent(name, id))
            return;
        // Size and time-out are asked before error(), so a reply that also carries a network error
        // is logged with the more specific reason.
        if (NetworkAccess::tooLarge(reply)) {
            drop(name, url, QStringLiteral("larger than %1 bytes").arg(cap));
        } else if (NetworkAccess::timedOut(reply)) {
            drop(name, url, NetworkAccess::TimeoutText);
        } else if (reply->error() != QNetworkReply::NoError) {
            drop(name, url, reply->errorString());
        } else {
            const QByteArray bytes = reply->readAll();
            if (bytes.size() > cap)
                drop(name, url, QStringLiteral("larger than %1 bytes").arg(cap));
            else
                decode(name, id, bytes, url);
        }
    });
    m_pending[name].reply = reply;
}

// Brings a pool task's result back to this object's thread, where the tables may change. Replacing
// a load removes only the watcher; the task runs on and its result is discarded.
template<class Result>
void QtSoundSystem::watchLoad(const QString &name, quint64 id, const QUrl &url, const QFuture<Result> &work)
{
    // The outcome counts only while this load is still the one under name.
    auto *watcher = new QFutureWatcher<Result>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, name, id, url] {
        watcher->deleteLater();
        if (!isCurrent(name, id))
            return;
        Result result = watcher->result();
        finishLoad(name, id, std::move(result.clip), result.error, url);
    });
    m_pending[name].watcher = watcher;
    // Set after connecting, so a task that ends at once is not missed.
    watcher->setFuture(work);
}

void QtSoundSystem::fetchLocal(const QString &name, quint64 id, const QString &path, const QUrl &url)
{
    watchLoad(name, id, url, QtConcurrent::run(&readAndDecode, path, m_maxBytes));
}

void QtSoundSystem::decode(const QString &name, quint64 id, const QByteArray &bytes, const QUrl &url)
{
    // The reply is finished and due for deletion; forgetting it leaves abortPending() only the
    // watcher to deal with.
    m_pending[name].reply = nullptr;
    watchLoad(name, id, url, QtConcurrent::run(&decodeBytes, bytes));
}


void QtSoundSystem::finishLoad(const QString &name, quint64 id, std::optional<PcmClip> clip, const QString &error,
                               const QUrl &url)
{
    Q_UNUSED(id);
    if (!clip) {
        drop(name, url, error);
        return;
    }
    // The tables are settled before the signal, so a slot can play the sound or load the name
    // again.
    m_pending.remove(name);
    qCDebug(lcSound) << "sound" << name << "loaded:" << clip->frames() << "frames at" << clip->sampleRate << "Hz";
    m_clips.insert(name, std::move(*clip));
    Q_EMIT soundLoaded(name);
}

// The name alone does not tell loads apart: after a reload the entry may hold id 2 while the first
// load's callback still carries 1. After clear() there is no entry at all.
bool QtSoundSystem::isCurrent(const QString &name, quint64 id) const
{
    const auto it = m_pending.constFind(name);
    return it != m_pending.cend() && it->id == id;
}

void QtSoundSystem::drop(const QString &name, const QUrl &url, const QString &why)
{
    m_pending.remove(name);
    m_clips.remove(name);
    qCWarning(lcSound).noquote() << "sound" << name << "from" << loggableUrl(url) << "dropped:" << why;
    Q_EMIT soundDropped(name);
}

bool QtSoundSystem::has(const QString &name) const
{
    return m_clips.contains(name);
}

// A name that is unknown or still loading makes no sound and is not queued for later.
void QtSoundSystem::play(const QString &name)
{
    const auto it = m_clips.constFind(name);
    if (it == m_clips.cend())
        return;
    startVoice(*it);
}

QIODevice *QtSoundSystem::reader(const QString &name, QObject *parent) const
{
    const auto it = m_clips.constFind(name);
    if (it == m_clips.cend())
        return nullptr;
    // The device holds its own references to samples and gain, so it stays usable after the clip
    // is replaced. With a null parent the caller must delete it.
    auto *device = new ScaledPcmDevice(it->samples, m_gain, parent);
    device->open(QIODevice::ReadOnly);
    return device;
}

bool QtSoundSystem::startVoice(const PcmClip &clip)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(clip.sampleRate);
    format.setChannelCount(clip.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        qCWarning(lcSound) << "the audio output refuses" << clip.sampleRate << "Hz with" << clip.channels << "channels";
        return false;
    }
    // Voices are listed in order of start, so index 0 is the oldest: with 8 playing, one stops and
    // the new one becomes the eighth.
    while (m_voices.size() >= MaxVoices)
        stopVoice(0);

    auto *source = new ScaledPcmDevice(clip.samples, m_gain, this);
    source->open(QIODevice::ReadOnly);
    auto *sink = new QAudioSink(device, format, this);
    QPointer<QAudioSink> guard(sink);
    connect(sink, &QAudioSink::stateChanged, this, [this, sink](QAudio::State state) { onVoiceState(sink, state); });
    // Listed before start(), because onVoiceState() finds a voice by its sink and a state change
    // may arrive from within start().
    m_voices.append(Voice{sink, source});
    sink->start(source);
    if (!guard || guard->error() != QAudio::NoError) {
        qCWarning(lcSound) << "the audio output could not start:" << (guard ? int(guard->error()) : -1);
        // Searched for by sink, since onVoiceState() may already have removed the voice.
        for (int i = 0; i < m_voices.size(); ++i) {
            if (m_voices.at(i).sink == sink) {
                stopVoice(i);
                break;
            }
        }
        return false;
    }
    return true;
}

void QtSoundSystem::onVoiceState(QAudioSink *sink, QAudio::State state)
{
    int index = -1;
    for (int i = 0; i < m_voices.size(); ++i) {
        if (m_voices.at(i).sink == sink) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return;
    const Voice &voice = m_voices.at(index);
    // Idle alone can be a passing underrun; the sound is over only when its source is used up or
    // gone.
    const bool drained = state == QAudio::IdleState && (!voice.source || voice.source->atEnd());
    if (state == QAudio::StoppedState && sink->error() != QAudio::NoError)
        qCWarning(lcSound) << "a sound stopped with an output error:" << int(sink->error());
    // The voice reference points into the list and is invalid after this call.
    if (drained || state == QAudio::StoppedState)
        stopVoice(index);
}

void QtSoundSystem::stopVoice(int index)
{
    // Taken off the list first, so whatever runs during the stop no longer finds it.
    const Voice voice = m_voices.takeAt(index);
    if (voice.sink) {
        // Disconnected before stop(), whose state change would otherwise come back into
        // onVoiceState(). Deletion is deferred because this may run inside a signal of the same
        // sink.
        disconnect(voice.sink, nullptr, this, nullptr);
        voice.sink->stop();
        voice.sink->deleteLater();
    }
    if (voice.source)
        voice.source->deleteLater();
}

void QtSoundSystem::abortPending(Pending &pending)
{
    if (QNetworkReply *reply = pending.reply) {
        // abort() emits finished() at once; with the handler disconnected it cannot act on the
        // entry, so the reply is released here instead.
        disconnect(reply, nullptr, this, nullptr);
        reply->abort();
        reply->deleteLater();
    }
    if (QObject *watcher = pending.watcher) {
        disconnect(watcher, nullptr, this, nullptr);
        watcher->deleteLater();
    }
}

void QtSoundSystem::clear()
{
    // Aborting leaves the entries in place, so the loop does not change the table it walks. No
    // soundDropped is emitted for these loads.
    for (Pending &pending : m_pending)
        abortPending(pending);
    m_pending.clear();
    m_clips.clear();
    while (!m_voices.isEmpty())
        stopVoice(0);
}
