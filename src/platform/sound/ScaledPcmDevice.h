#pragma once

#include <QByteArray>
#include <QIODevice>

#include <atomic>
#include <memory>

// Reads a clip's 16-bit samples once through, each scaled by a gain that may
// change while it plays (the master volume), so a change is heard at once.
// The gain is read at every read, clamped to 0..1; NaN reads as 1.
class ScaledPcmDevice final : public QIODevice
{
    Q_OBJECT

public:
    ScaledPcmDevice(const QByteArray &samples, std::shared_ptr<const std::atomic<double>> gain,
                    QObject *parent = nullptr);

    // Always unbuffered: a read-ahead would keep the old gain.
    bool open(OpenMode mode) override { return QIODevice::open(mode | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_samples; // shared with the clip, never copied
    std::shared_ptr<const std::atomic<double>> m_gain;
    qint64 m_pos = 0;
};
