/*
 * Builds small WAVE images in memory and checks their decoding, the scaling of samples by a gain,
 * and QtSoundSystem's loading, replacing, volume and playback. The helpers stack up: fmtBody and
 * pcm16 make chunk bodies, chunk adds a header, riff or wave wraps the result, and samplesOf turns
 * bytes back into numbers. Loads finish later, so a test sets its server route and creates its
 * signal spies, calls load, and then runs the event loop until soundLoaded or soundDropped
 * arrives. An expected warning is announced with ignoreMessage before the step that logs it.
 */
#include "platform/sound/PcmClip.h"
#include "platform/sound/QtSoundSystem.h"
#include "platform/sound/ScaledPcmDevice.h"
#include "support/QmlModules.h"
#include "support/TestHttpServer.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>
#include <limits>
#include <sys/stat.h>

// Lets a Reply be stored in a QVariant, which the data table in dropsFailedLoad_data needs for its
// column.
Q_DECLARE_METATYPE(TestHttpServer::Reply)

namespace {

using Samples = QList<qint16>;

// WAVE numbers are little-endian, so they are converted explicitly and come out the same on any
// host.
void put16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// The claimed size can differ from the real one to build damaged input; a negative value means the
// body's own size. It is 64-bit so that it can hold 0xfffffff0 as well as -1.
QByteArray chunk(const char *id, const QByteArray &body, qint64 claimed = -1)
{
    QByteArray out(id, 4);
    put32(out, quint32(claimed < 0 ? body.size() : claimed));
    out += body;
    // Chunks start at even offsets. The pad byte is not counted in the size: "abc" is written with
    // size 3 but takes 4 bytes.
    if (body.size() % 2)
        out += '\0';
    return out;
}

// The test rows fill this by position, as in Fmt{1, 2, 8000, 16, 2} for format, channels, rate,
// bits and block alignment, so the order of the fields matters.
struct Fmt
{
    int format = 1;
    int channels = 1;
    int rate = 8000;
    int bits = 16;
    int blockAlign = -1; // derived unless given
    // Below 0 a plain 16-byte body is written; from 0 up, the 40-byte extensible one with this
    // value as its sub-format.
    int extensibleSubFormat = -1;
};

QByteArray fmtBody(const Fmt &f)
{
    QByteArray out;
    // Bytes per frame: 2 channels of 16 bits give 4. The division drops a remainder, so 12 bits in
    // one channel would give 1, which is why that row passes 2 itself.
    const int align = f.blockAlign >= 0 ? f.blockAlign : f.channels * f.bits / 8;
    // An extensible body has 0xFFFE in this field and carries the real format in the sub-format
    // further down.
    put16(out, quint16(f.extensibleSubFormat >= 0 ? 0xFFFE : f.format));
    put16(out, quint16(f.channels));
    put32(out, quint32(f.rate));
    put32(out, quint32(f.rate * align));
    put16(out, quint16(align));
    put16(out, quint16(f.bits));
    if (f.extensibleSubFormat >= 0) {
        // The number of bytes that follow: 2 for the bits, 4 for the zero field, 2 for the
        // sub-format and 14 for the fixed tail make 22.
        put16(out, 22);
        put16(out, quint16(f.bits));
        put32(out, 0);
        put16(out, quint16(f.extensibleSubFormat));
        out += QByteArray::fromHex("000000001000800000aa00389b71");
    }
    return out;
}

QByteArray riff(const QByteArray &chunks)
{
    QByteArray out("RIFF");
    // The RIFF size leaves out its own 8-byte header but counts the 4 bytes of "WAVE".
    put32(out, quint32(4 + chunks.size()));
    return out + "WAVE" + chunks;
}

QByteArray wave(const Fmt &f, const QByteArray &data)
{
    return riff(chunk("fmt ", fmtBody(f)) + chunk("data", data));
}

// The cast to unsigned keeps the bit pattern, so -1000 is written as 0xFC18.
QByteArray pcm16(const Samples &samples)
{
    QByteArray out;
    for (qint16 s : samples)
        put16(out, quint16(s));
    return out;
}

QByteArray float32(const QList<float> &values)
{
    QByteArray out;
    for (float v : values) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    }
    return out;
}

Samples samplesOf(const QByteArray &bytes)
{
    Samples out;
    // Stops before a single trailing byte. The copy through memcpy avoids reading a sample from an
    // unaligned address.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        qint16 s;
        std::memcpy(&s, bytes.constData() + i, 2);
        out << s;
    }
    return out;
}

// A short click: the sound the tests fetch.
const Samples Click{0, 8000, 16000, -8000, -16000, 4000};
// Six samples make 12 bytes of data and 56 bytes in all, well under the 2048-byte cap that some
// tests set. At 22050 Hz it lasts under a millisecond.
QByteArray clickWave()
{
    return wave(Fmt{1, 1, 22050, 16}, pcm16(Click));
}

} // namespace

class tst_SoundSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesWave_data();
    void decodesWave();
    void refusesMalformedWave_data();
    void refusesMalformedWave();
    void scalesSamplesByGain_data();
    void scalesSamplesByGain();
    void gainChangeIsHeardMidSound();

    void loadsOverHttp();
    void dropsFailedLoad_data();
    void dropsFailedLoad();
    void loadsLocalFiles();
    void laterLoadReplacesAndClearForgets();
    void masterVolumeClampsAndScalesSounds_data();
    void masterVolumeClampsAndScalesSounds();
    void gameSoundsFollowMasterVolume();
    void probesAndPlays();
    void choosesRealSoundOnlyWithAWindow_data();
    void choosesRealSoundOnlyWithAWindow();

private:
    static bool waitLoaded(QtSoundSystem &sound, const QString &name);
    TestHttpServer m_server;
};

void tst_SoundSystem::decodesWave_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    // Samples are expected as 16-bit values whatever the input holds. An 8-bit byte b becomes (b -
    // 128) * 256, so ff gives 32512, 00 gives -32768 and 81 gives 256.
    QTest::addColumn<Samples>("samples");

    QTest::newRow("16-bit mono") << wave(Fmt{1, 1, 22050, 16}, pcm16({0, 1000, -1000, 32767, -32768})) << 22050 << 1
                                 << Samples{0, 1000, -1000, 32767, -32768};
    // Unsigned 8-bit: 128 is silence.
    QTest::newRow("8-bit stereo") << wave(Fmt{1, 2, 11025, 8}, QByteArray::fromHex("80ff0081")) << 11025 << 2
                                  << Samples{0, 32512, -32768, 256};
    // 24 and 32 bits keep their two most significant bytes.
    QTest::newRow("24-bit") << wave(Fmt{1, 1, 48000, 24}, QByteArray::fromHex("563412badcfe")) << 48000 << 1
                            << Samples{0x1234, qint16(0xfedc)};
    // Read as little-endian, the two values are 0x7fffffff and 0x80000000; their upper halves are
    // 32767 and -32768.
    QTest::newRow("32-bit integer") << wave(Fmt{1, 1, 48000, 32}, QByteArray::fromHex("ffffff7f00000080")) << 48000 << 1
                                    << Samples{32767, -32768};
    // Floats are clipped to -1..1, multiplied by 32767 and rounded: 0.5 gives 16383.5 and so
    // 16384, -1 gives -32767, and 1.5 is cut to 32767. NaN becomes silence.
    QTest::newRow("32-bit float, clipped")
        << wave(Fmt{3, 1, 44100, 32}, float32({0.5f, -1.0f, 1.5f, std::numeric_limits<float>::quiet_NaN()})) << 44100
        << 1 << Samples{16384, -32767, 32767, 0};
    QByteArray doubles;
    for (double v : {0.25, -0.25}) {
        char b[8];
        qToLittleEndian(v, b);
        doubles.append(b, 8);
    }
    // 0.25 * 32767 is 8191.75, which rounds to 8192, and likewise to -8192 below zero.
    QTest::newRow("64-bit float") << wave(Fmt{3, 1, 44100, 64}, doubles) << 44100 << 1 << Samples{8192, -8192};
    Fmt extensible{1, 2, 32000, 16};
    extensible.extensibleSubFormat = 1;
    QTest::newRow("extensible header") << wave(extensible, pcm16({7, -7})) << 32000 << 2 << Samples{7, -7};
    // A decoder that stepped over 3 bytes instead of 4 would look for "fmt " one byte too early
    // and not find it.
    QTest::newRow("odd chunk before the format is skipped with its pad byte")
        << riff(chunk("LIST", "abc") + chunk("fmt ", fmtBody(Fmt{})) + chunk("data", pcm16({5, 6}))) << 8000 << 1
        << Samples{5, 6};
    QTest::newRow("data that claims more than the file holds is cut")
        << riff(chunk("fmt ", fmtBody(Fmt{})) + chunk("data", pcm16({1, 2, 3}), 1000)) << 8000 << 1 << Samples{1, 2, 3};
    // Three samples are 6 bytes and a stereo frame is 4, so one frame remains and the sample 3 is
    // left out.
    QTest::newRow("a partial frame at the end is dropped")
        << wave(Fmt{1, 2, 8000, 16}, pcm16({1, 2, 3})) << 8000 << 2 << Samples{1, 2};
}

void tst_SoundSystem::decodesWave()
{
    QFETCH(QByteArray, file);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(Samples, samples);

    QString error;
    const std::optional<PcmClip> clip = decodeWave(file, &error);
    QVERIFY2(clip, qPrintable(error));
    QCOMPARE(clip->sampleRate, rate);
    QCOMPARE(clip->channels, channels);
    QCOMPARE(samplesOf(clip->samples), samples);
    // A frame is one sample for each channel: the 8-bit stereo row has 4 samples and so 2 frames.
    QCOMPARE(clip->frames(), samples.size() / channels);
}

void tst_SoundSystem::refusesMalformedWave_data()
{
    QTest::addColumn<QByteArray>("file");

    const QByteArray data = chunk("data", pcm16({1, 2}));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not RIFF") << QByteArray("ID3\x04 an mp3 perhaps");
    QTest::newRow("RIFF but not WAVE") << QByteArray("RIFF\x04\0\0\0AVI ");
    QTest::newRow("no format chunk") << riff(data);
    QTest::newRow("no data chunk") << riff(chunk("fmt ", fmtBody(Fmt{})));
    // The chunk states its 10 bytes truthfully; they end before the block alignment and the bits
    // per sample.
    QTest::newRow("format chunk cut short") << riff(chunk("fmt ", fmtBody(Fmt{}).left(10)) + data);
    QTest::newRow("compressed samples") << wave(Fmt{2, 1, 8000, 4}, pcm16({1}));
    // The alignment is given as 2 because the derived one would be 0, which leaves the channel
    // count as the only thing wrong.
    QTest::newRow("no channels") << wave(Fmt{1, 0, 8000, 16, 2}, pcm16({1}));
    // Nine samples fill one whole frame, so the refusal is due to the channel count and not to
    // missing data.
    QTest::newRow("nine channels") << wave(Fmt{1, 9, 8000, 16}, pcm16({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QTest::newRow("12-bit samples") << wave(Fmt{1, 1, 8000, 12, 2}, pcm16({1}));
    QTest::newRow("16-bit float") << wave(Fmt{3, 1, 8000, 16}, pcm16({1}));
    QTest::newRow("no sample rate") << wave(Fmt{1, 1, 0, 16}, pcm16({1}));
    // Two 16-bit channels need 4 bytes per frame, but the header says 2.
    QTest::newRow("block alignment that does not match") << wave(Fmt{1, 2, 8000, 16, 2}, pcm16({1, 2}));
    QTest::newRow("no whole frame") << wave(Fmt{1, 2, 8000, 16}, pcm16({1}));
    Fmt shortExtensible;
    shortExtensible.extensibleSubFormat = 1;
    // 24 of the 40 bytes are kept, which ends the chunk just before the sub-format, so the real
    // format cannot be read.
    QTest::newRow("extensible header cut short") << riff(chunk("fmt ", fmtBody(shortExtensible).left(24)) + data);
    // A chunk that claims 4 GiB is stepped over in one go, not walked.
    QTest::newRow("a huge chunk hides the rest")
        << riff(chunk("junk", "xx", 0xfffffff0) + chunk("fmt ", fmtBody(Fmt{})) + data);
}

void tst_SoundSystem::refusesMalformedWave()
{
    QFETCH(QByteArray, file);
    QString error;
    QVERIFY(!decodeWave(file, &error));
    // A refusal has to come with a reason as well as an empty result.
    QVERIFY(!error.isEmpty());
}

void tst_SoundSystem::scalesSamplesByGain_data()
{
    QTest::addColumn<double>("gain");
    QTest::addColumn<Samples>("expected");

    // Scaled to the nearest sample, halves rounded up.
    QTest::newRow("full") << 1.0 << Samples{1000, -1000, 32767, -32768, 3};
    // 32767 * 0.5 is 16383.5 and rounds up to 16384, and 3 * 0.5 is 1.5 and becomes 2. In the
    // quarter row 3 becomes 0.75 and so 1.
    QTest::newRow("half") << 0.5 << Samples{500, -500, 16384, -16384, 2};
    QTest::newRow("quarter") << 0.25 << Samples{250, -250, 8192, -8192, 1};
    QTest::newRow("mute") << 0.0 << Samples{0, 0, 0, 0, 0};
    QTest::newRow("above 1 plays at 1") << 2.5 << Samples{1000, -1000, 32767, -32768, 3};
    QTest::newRow("below 0 is silent") << -0.5 << Samples{0, 0, 0, 0, 0};
    QTest::newRow("NaN plays at 1") << std::nan("") << Samples{1000, -1000, 32767, -32768, 3};
}

void tst_SoundSystem::scalesSamplesByGain()
{
    QFETCH(double, gain);
    QFETCH(Samples, expected);

    // The device shares this value instead of being given a number, so the gain can change while
    // it is being read; being atomic, it can be stored from another thread.
    auto level = std::make_shared<std::atomic<double>>(gain);
    ScaledPcmDevice device(pcm16({1000, -1000, 32767, -32768, 3}), level);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QCOMPARE(device.bytesAvailable(), 10);
    // An odd read size never splits a sample.
    const QByteArray first = device.read(5);
    // The request for 5 bytes is rounded down to two whole samples. The third stays for the next
    // read, so both parts together are the full 10 bytes.
    QCOMPARE(first.size(), 4);
    const QByteArray rest = device.readAll();
    QCOMPARE(samplesOf(first + rest), expected);
    QVERIFY(device.atEnd());
}

void tst_SoundSystem::gainChangeIsHeardMidSound()
{
    auto level = std::make_shared<std::atomic<double>>(1.0);
    ScaledPcmDevice device(pcm16({400, 400, 400, 400}), level);
    QVERIFY(device.open(QIODevice::ReadOnly));
    QCOMPARE(samplesOf(device.read(4)), (Samples{400, 400}));
    // The gain is applied as samples are read. If the first read had scaled everything ahead, the
    // next would still give 400 instead of 200.
    level->store(0.5);
    QCOMPARE(samplesOf(device.read(4)), (Samples{200, 200}));
}

// Call this straight after load. True means that one sound, the named one, was loaded and none
// dropped; if the load fails instead, it waits out the 10 seconds and returns false.
bool tst_SoundSystem::waitLoaded(QtSoundSystem &sound, const QString &name)
{
    QSignalSpy loaded(&sound, &SoundSystem::soundLoaded);
    QSignalSpy dropped(&sound, &SoundSystem::soundDropped);
    if (!loaded.wait(10000))
        return false;
    return loaded.size() == 1 && loaded.first().first().toString() == name && dropped.isEmpty();
}

void tst_SoundSystem::loadsOverHttp()
{
    m_server.route(QStringLiteral("/sounds/click.wav"), TestHttpServer::Reply::ok(clickWave(), "audio/wav"));
    QtSoundSystem sound;
    sound.load(QStringLiteral("gameLoadedSound"), m_server.url(QStringLiteral("/sounds/click.wav?sid=1")));
    QVERIFY(!sound.has(QStringLiteral("gameLoadedSound"))); // fetched and decoded off the loop
    QVERIFY(waitLoaded(sound, QStringLiteral("gameLoadedSound")));
    QVERIFY(sound.has(QStringLiteral("gameLoadedSound")));
    QVERIFY(!sound.has(QStringLiteral("gameLaunchedSound")));
    // The route is set and counted by path alone, while the query still reaches the server.
    QCOMPARE(m_server.hits(QStringLiteral("/sounds/click.wav")), 1);
    QCOMPARE(m_server.lastRequest(QStringLiteral("/sounds/click.wav")).query, QStringLiteral("sid=1"));
}

void tst_SoundSystem::dropsFailedLoad_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<TestHttpServer::Reply>("reply");
    QTest::addColumn<QString>("reason"); // part of the logged line

    QTest::newRow("not found") << "/missing.wav" << TestHttpServer::Reply::withStatus(404, "no") << "";
    // The 500 reply carries a valid sound, so the status alone has to cause the drop.
    QTest::newRow("server error") << "/broken.wav" << TestHttpServer::Reply::withStatus(500, clickWave()) << "";
    QTest::newRow("not a sound") << "/page.wav" << TestHttpServer::Reply::ok("<html></html>", "text/html")
                                 << "not a WAVE file";
    QTest::newRow("cut off mid-body") << "/cut.wav" << TestHttpServer::Reply::truncate(clickWave()) << "";
    QTest::newRow("connection dropped") << "/gone.wav" << TestHttpServer::Reply::drop() << "";
    // 4096 bytes of data and 44 bytes of headers make 4140, above the cap of 2048 that the test
    // sets.
    QTest::newRow("larger than the cap") << "/huge.wav"
                                         << TestHttpServer::Reply::ok(wave(Fmt{}, QByteArray(4096, '\0')), "audio/wav")
                                         << "larger than 2048 bytes";
    // A chunked reply states no total length, so the cap has to be applied to the bytes as they
    // arrive. The same holds for the next row, where the body ends when the connection closes.
    QTest::newRow("larger than the cap, chunked")
        << "/huge-chunked.wav" << TestHttpServer::Reply::chunked(wave(Fmt{}, QByteArray(4096, '\0')))
        << "larger than 2048 bytes";
    QTest::newRow("larger than the cap, up to the close")
        << "/huge-closed.wav" << TestHttpServer::Reply::closeDelimited(wave(Fmt{}, QByteArray(1024 * 1024, '\0')))
        << "larger than 2048 bytes";
}

void tst_SoundSystem::dropsFailedLoad()
{
    QFETCH(QString, path);
    QFETCH(TestHttpServer::Reply, reply);
    QFETCH(QString, reason);

    m_server.route(path, reply);
    QtSoundSystem sound;
    sound.setMaxSoundBytes(2048);
    QSignalSpy loaded(&sound, &SoundSystem::soundLoaded);
    QSignalSpy dropped(&sound, &SoundSystem::soundDropped);
    // Logged without the query, which may carry the session.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^sound click from ")
                                            + QRegularExpression::escape(m_server.url(path).toString())
                                            + QStringLiteral(" dropped: .*") + QRegularExpression::escape(reason)));
    // The pattern above wants " dropped: " right after the path, so a log line that kept the query
    // would not match it and the test would fail.
    sound.load(QStringLiteral("click"), m_server.url(path + QStringLiteral("?sid=secret")));
    // wait counts only signals that arrive while it runs, so the drop has to come from the event
    // loop and not from inside load.
    QVERIFY(dropped.wait(10000));
    QCOMPARE(dropped.first().first().toString(), QStringLiteral("click"));
    QVERIFY(loaded.isEmpty());
    QVERIFY(!sound.has(QStringLiteral("click")));
    sound.play(QStringLiteral("click")); // nothing to play, nothing breaks
    QCOMPARE(sound.playingCount(), 0);
}

void tst_SoundSystem::loadsLocalFiles()
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("click.wav")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(clickWave());
    file.close();
    QFile big(dir.filePath(QStringLiteral("big.wav")));
    QVERIFY(big.open(QIODevice::WriteOnly));
    big.write(wave(Fmt{}, QByteArray(4096, '\0')));
    big.close();

    // Nobody ever writes to it: a read would wait for ever.
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.wav"))).constData(), 0600), 0);

    QtSoundSystem sound;
    // The click is 56 bytes and passes; big.wav is 4140 bytes and does not.
    sound.setMaxSoundBytes(2048);
    sound.load(QStringLiteral("local"), QUrl::fromLocalFile(file.fileName()));
    QVERIFY(waitLoaded(sound, QStringLiteral("local")));
    QVERIFY(sound.has(QStringLiteral("local")));

    const struct
    {
        const char *name;
        QUrl url;
    } refused[] = {
        {"missing", QUrl::fromLocalFile(dir.filePath(QStringLiteral("none.wav")))},
        {"big", QUrl::fromLocalFile(big.fileName())},
        {"pipe", QUrl::fromLocalFile(dir.filePath(QStringLiteral("pipe.wav")))},
        {"device", QUrl::fromLocalFile(QStringLiteral("/dev/zero"))},
        {"folder", QUrl::fromLocalFile(dir.path())},
        {"resource", QUrl(QStringLiteral("qrc:/no/such/sound.wav"))},
        {"relative", QUrl(QStringLiteral("sounds/click.wav"))},
        {"other scheme", QUrl(QStringLiteral("ftp://127.0.0.1/click.wav"))},
    };
    for (const auto &row : refused) {
        // A new spy for each row, so that first() is this row's drop and not an earlier one.
        QSignalSpy dropped(&sound, &SoundSystem::soundDropped);
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("^sound %1 from .* dropped: ").arg(QLatin1String(row.name))));
        sound.load(QString::fromUtf8(row.name), row.url);
        QVERIFY2(dropped.wait(10000), row.name);
        QCOMPARE(dropped.first().first().toString(), QString::fromUtf8(row.name));
        QVERIFY(!sound.has(QString::fromUtf8(row.name)));
    }
    // The eight refused loads left the sound loaded before them untouched.
    QVERIFY(sound.has(QStringLiteral("local")));
}

void tst_SoundSystem::laterLoadReplacesAndClearForgets()
{
    m_server.route(QStringLiteral("/a.wav"), TestHttpServer::Reply::ok(clickWave(), "audio/wav"));
    m_server.route(QStringLiteral("/b.wav"), TestHttpServer::Reply::withStatus(404));
    QtSoundSystem sound;
    sound.load(QStringLiteral("s"), m_server.url(QStringLiteral("/a.wav")));
    QVERIFY(waitLoaded(sound, QStringLiteral("s")));
    sound.load(QStringLiteral("t"), m_server.url(QStringLiteral("/a.wav")));
    QVERIFY(waitLoaded(sound, QStringLiteral("t")));

    QSignalSpy dropped(&sound, &SoundSystem::soundDropped);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^sound s from .*/b\\.wav dropped: ")));
    sound.load(QStringLiteral("s"), m_server.url(QStringLiteral("/b.wav")));
    QVERIFY(!sound.has(QStringLiteral("s"))); // the old sound is gone at once
    QVERIFY(dropped.wait(10000));
    // The failed load does not bring the earlier sound back, and "t", loaded from the same
    // address, is not affected.
    QVERIFY(!sound.has(QStringLiteral("s")));
    QVERIFY(sound.has(QStringLiteral("t")));

    sound.clear();
    QVERIFY(!sound.has(QStringLiteral("t")));
    QCOMPARE(sound.playingCount(), 0);
}

void tst_SoundSystem::masterVolumeClampsAndScalesSounds_data()
{
    QTest::addColumn<double>("volume");
    QTest::addColumn<double>("stored");

    // A volume is clamped to 0..1, NaN reading as 1.
    QTest::newRow("half") << 0.5 << 0.5;
    QTest::newRow("off") << 0.0 << 0.0;
    QTest::newRow("above 1") << 3.0 << 1.0;
    QTest::newRow("below 0") << -0.2 << 0.0;
    QTest::newRow("NaN") << std::nan("") << 1.0;
}

void tst_SoundSystem::masterVolumeClampsAndScalesSounds()
{
    QFETCH(double, volume);
    QFETCH(double, stored);

    QtSoundSystem sound;
    // A value that no row expects, so a row passes only if the second call really changes the
    // volume.
    sound.setMasterVolume(0.25);
    sound.setMasterVolume(volume);
    QCOMPARE(sound.masterVolume(), stored);

    // Every sound reads through the master volume.
    m_server.route(QStringLiteral("/click.wav"), TestHttpServer::Reply::ok(clickWave(), "audio/wav"));
    sound.load(QStringLiteral("click"), m_server.url(QStringLiteral("/click.wav")));
    QVERIFY(waitLoaded(sound, QStringLiteral("click")));
    // The caller owns the returned device, hence the unique_ptr. For a name that is not loaded the
    // result is null.
    std::unique_ptr<QIODevice> reader(sound.reader(QStringLiteral("click")));
    QVERIFY(reader);
    Samples expected;
    // The rounding is the one the gain table uses, to the nearest with halves up: at 0.5, 8000
    // becomes 4000 and -16000 becomes -8000.
    for (qint16 s : Click)
        expected << qint16(std::floor(s * stored + 0.5));
    QCOMPARE(samplesOf(reader->readAll()), expected);
    QVERIFY(!sound.reader(QStringLiteral("unknown")));
}

// A game module binds its own sounds to the master volume, as it imports it.
void tst_SoundSystem::gameSoundsFollowMasterVolume()
{
    registerQmlModules<QmlModule::Platform>();
    QtSoundSystem sound;
    SoundSystem::setCurrent(&sound);
    // Declared after the sound system and before the engine, so on leaving, the QML object and
    // engine go first, then the global pointer is reset, and the sound system is destroyed last.
    const auto restore = qScopeGuard([] { SoundSystem::setCurrent(nullptr); });
    sound.setMasterVolume(0.5);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Quaylight.Platform\n"
                      "QtObject { property real volume: 0.8 * SoundOutput.masterVolume }",
                      QUrl(QStringLiteral("qrc:/game/Sounds.qml")));
    std::unique_ptr<QObject> game(component.create());
    QVERIFY2(game, qPrintable(component.errorString()));
    // 0.8 * 0.5. The property is a binding, so the changes below reach it without the component
    // being created again.
    QCOMPARE(game->property("volume").toDouble(), 0.4);
    sound.setMasterVolume(0.0); // sound off
    QCOMPARE(game->property("volume").toDouble(), 0.0);
    sound.setMasterVolume(7.0); // clamped to 1
    QCOMPARE(game->property("volume").toDouble(), 0.8);
}

void tst_SoundSystem::probesAndPlays()
{
    QtSoundSystem sound;
    if (!QtSoundSystem::hasOutputDevice()) {
        // No device: the probe fails, so the launcher shows its sound failure.
        QTest::ignoreMessage(QtWarningMsg, "no audio output device");
        QVERIFY(!sound.probeChannel());
        QCOMPARE(sound.playingCount(), 0);
        // Skips only after the failing probe has been checked, so a machine without a device still
        // tests that path.
        QSKIP("no audio output device on this machine; playback not checked");
    }
    QVERIFY(sound.probeChannel());
    m_server.route(QStringLiteral("/click.wav"), TestHttpServer::Reply::ok(clickWave(), "audio/wav"));
    sound.load(QStringLiteral("click"), m_server.url(QStringLiteral("/click.wav")));
    QVERIFY(waitLoaded(sound, QStringLiteral("click")));
    // The probe may have left something playing, so the next check counts from here and not from
    // 0.
    const int before = sound.playingCount();
    sound.play(QStringLiteral("click"));
    QCOMPARE(sound.playingCount(), before + 1);
    // Asks for two more than the limit, so the limit is tested even if the earlier click has
    // ended.
    for (int i = 0; i < QtSoundSystem::MaxVoices + 2; ++i)
        sound.play(QStringLiteral("click"));
    QVERIFY(sound.playingCount() <= QtSoundSystem::MaxVoices);
    QTRY_COMPARE_WITH_TIMEOUT(sound.playingCount(), 0, 10000); // short sounds end by themselves
}

void tst_SoundSystem::choosesRealSoundOnlyWithAWindow_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("switchValue");
    QTest::addColumn<bool>("real");

    QTest::newRow("window") << "xcb"
                            << "" << true;
    QTest::newRow("wayland window") << "wayland"
                                    << "" << true;
    QTest::newRow("offscreen") << "offscreen"
                               << "" << false;
    QTest::newRow("minimal") << "minimal"
                             << "" << false;
    QTest::newRow("switched silent") << "xcb"
                                     << "silent" << false;
    // The switch value is compared without regard to case or surrounding spaces.
    QTest::newRow("switched silent, any case and spaces") << "xcb"
                                                          << " Silent " << false;
    QTest::newRow("another switch value") << "xcb"
                                          << "on" << true;
    // The switch can silence a program that has a window, but it cannot turn sound on for one that
    // has none.
    QTest::newRow("offscreen stays silent") << "offscreen"
                                            << "on" << false;
}

void tst_SoundSystem::choosesRealSoundOnlyWithAWindow()
{
    QFETCH(QString, platform);
    QFETCH(QString, switchValue);
    QFETCH(bool, real);
    // The choice depends on these two strings alone, so every platform can be checked without
    // running on it.
    QCOMPARE(QtSoundSystem::wanted(platform, switchValue), real);
}

QTEST_MAIN(tst_SoundSystem)
#include "tst_soundsystem.moc"
