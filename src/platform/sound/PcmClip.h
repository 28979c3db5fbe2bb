#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A decoded sound ready for the output: interleaved signed 16-bit samples.
struct PcmClip
{
    int sampleRate = 0;
    int channels = 0;
    QByteArray samples; // native-endian qint16, whole frames only

    qint64 frames() const { return channels > 0 ? samples.size() / (2 * channels) : 0; }
};

// Reads a RIFF WAVE file: PCM of 8, 16, 24 or 32 bits, or IEEE float of 32
// or 64 bits (plain or extensible header), 1 to 8 channels. Unknown chunks are
// skipped; a data chunk that claims more than the file holds is cut to what is
// there. Linear in the input, never reads past it. Any other input yields
// nothing, with the reason in *error.
std::optional<PcmClip> decodeWave(const QByteArray &bytes, QString *error = nullptr);

// Silence of the given length, for the channel probe.
PcmClip silentClip(int sampleRate, int channels, int milliseconds);
