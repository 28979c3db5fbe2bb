#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class BinaryLoader;

// Decrypts each downloaded game file: on the loop, or on the thread pool
// for a file above AsyncDecryptThreshold bytes where workers exist. A
// background result comes back to this thread, where the caller's guard
// decides whether the load still wants it.
class FileDecryption : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 AsyncDecryptThreshold = 10 * 1024;
    using Consume = std::function<void(const QByteArray &)>;

    struct Hooks
    {
        std::function<bool()> backgroundRoad; // the loader's useAsyncDecrypt
        std::function<void(const QString &type, const QString &text)> fail;
        // Fails the load and drops the file's cached copy, which would fail
        // every later load too.
        std::function<void(BinaryLoader *, const QString &)> failWithCopyDropped;
    };

    explicit FileDecryption(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // The wish for the background road, where the platform offers it.
    static bool backgroundRoadOffered(bool wish);

    // url names the file's folder phrase, total its reported size; wanted is
    // asked when a background result arrives.
    void decryptThen(BinaryLoader *loader, const QString &url, qint64 total, QByteArray bytes,
                     std::function<bool()> wanted, Consume consume);

private:
    void decryptOnWorker(BinaryLoader *loader, const QString &phrase, QByteArray bytes, std::function<bool()> wanted,
                         Consume consume);

    Hooks m_hooks;
};
