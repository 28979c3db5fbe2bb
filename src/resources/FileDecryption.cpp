#include "resources/FileDecryption.h"

#include "platform/RuntimeFacts.h"
#include "resources/DecryptEvents.h"
#include "resources/Decryptor.h"
#include "resources/PoolJob.h"

#include <optional>

bool FileDecryption::backgroundRoadOffered(bool wish)
{
    // Background decryption is not offered on these platforms.
    const QString code = RuntimeFacts::current().version().left(3);
    if (code == QLatin1String("AND") || code == QLatin1String("LNX") || code == QLatin1String("IOS"))
        return false;
    return wish && RuntimeFacts::current().workersSupported();
}

void FileDecryption::decryptThen(BinaryLoader *loader, const QString &url, qint64 total, QByteArray bytes,
                                 std::function<bool()> wanted, Consume consume)
{
    if (!Decryptor::needDecryption()) {
        consume(bytes);
        return;
    }
    const QString phrase = Decryptor::resourcePhrase(url);
    if (total > AsyncDecryptThreshold && RuntimeFacts::current().workersSupported()) {
        decryptOnWorker(loader, phrase, std::move(bytes), std::move(wanted), std::move(consume));
        return;
    }
    QString error;
    const std::optional<QByteArray> plain = Decryptor::decryptBuffer(phrase, bytes, &error);
    if (!plain) {
        m_hooks.failWithCopyDropped(loader, error);
        return;
    }
    consume(*plain);
}

namespace {
struct DecryptJob
{
    std::optional<QByteArray> plain;
    QString error;
};
} // namespace

void FileDecryption::decryptOnWorker(BinaryLoader *loader, const QString &phrase, QByteArray bytes,
                                     std::function<bool()> wanted, Consume consume)
{
    // The job owns its bytes and touches nothing of the loader; its result
    // comes back to this thread, where a load that ended meanwhile ignores it.
    const bool backgroundRoad = m_hooks.backgroundRoad();
    runOnPool(
        this,
        [phrase, bytes = std::move(bytes)]() mutable {
            DecryptJob job;
            job.plain = Decryptor::decryptResource(phrase, std::move(bytes), &job.error);
            return job;
        },
        [this, loader, backgroundRoad, wanted = std::move(wanted), consume = std::move(consume)](DecryptJob job) {
            if (!wanted())
                return;
            if (!job.plain) {
                if (backgroundRoad)
                    m_hooks.fail(DecryptFaultEvent::FAULT, QStringLiteral("A game file could not be decrypted"));
                else
                    m_hooks.failWithCopyDropped(loader, job.error);
                return;
            }
            consume(*job.plain);
        });
}
