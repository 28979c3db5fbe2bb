#include "resources/Decryptor.h"

#include "amf/ClassAliasRegistry.h"
#include "resources/DecryptEvents.h"
#include "resources/Rc4.h"

#include <QCryptographicHash>

#ifndef QL_PASS_PHRASE_DEFAULT
#define QL_PASS_PHRASE_DEFAULT ""
#endif

namespace {
std::optional<QString> &phraseOverride()
{
    static std::optional<QString> value;
    return value;
}
} // namespace

QString secretKey()
{
    if (phraseOverride())
        return *phraseOverride();
    if (qEnvironmentVariableIsSet("QL_PASS_PHRASE"))
        return qEnvironmentVariable("QL_PASS_PHRASE");
    return QString::fromUtf8(QL_PASS_PHRASE_DEFAULT);
}

Decryptor::ScopedPhrase::ScopedPhrase(const QString &phrase)
    : m_previous(phraseOverride())
{
    phraseOverride() = phrase;
}

Decryptor::ScopedPhrase::~ScopedPhrase()
{
    phraseOverride() = m_previous;
}

QString Decryptor::folderName(const QString &sourceUrl)
{
    const QChar sep = sourceUrl.contains(u'\\') ? u'\\' : u'/';
    const QStringList parts = sourceUrl.split(sep);
    if (parts.size() < 2)
        return sourceUrl;
    return parts.at(parts.size() - 2);
}

QString Decryptor::resourcePhrase(const QString &sourceUrl)
{
    return secretKey() + folderName(sourceUrl);
}

QByteArray Decryptor::decryptWithPhrase(const QByteArray &phrase, QByteArrayView salt, QByteArrayView body)
{
    QCryptographicHash md5(QCryptographicHash::Md5);
    md5.addData(phrase);
    md5.addData(salt);
    const QByteArray key = md5.result();
    QByteArray plain(body.size(), Qt::Uninitialized);
    Rc4(key).apply(reinterpret_cast<const std::uint8_t *>(body.data()), reinterpret_cast<std::uint8_t *>(plain.data()),
                   std::size_t(body.size()));
    return plain;
}

QByteArray Decryptor::encryptWithPhrase(const QByteArray &phrase, QByteArrayView salt, QByteArrayView plain)
{
    // RC4 is its own inverse: the body is the same transform of the plain file.
    return QByteArrayLiteral("Salted__") + salt.toByteArray() + decryptWithPhrase(phrase, salt, plain);
}

std::optional<QByteArray> Decryptor::decryptBuffer(const QString &key, QByteArray &source, QString *error)
{
    if (!needDecryption())
        return source;
    std::optional<QByteArray> plain = decryptResource(key, source, error);
    if (plain)
        source = QByteArray(); // drop the caller's encrypted copy at once
    return plain;
}

std::optional<QByteArray> Decryptor::decryptResource(const QString &key, QByteArray source, QString *error)
{
    if (source.size() < HeaderSize) {
        if (error)
            *error = QStringLiteral("Encrypted resource too short: %1 bytes, at least %2 expected")
                         .arg(source.size()).arg(HeaderSize);
        return std::nullopt;
    }
    const QByteArrayView view(source);
    QByteArray plain = decryptWithPhrase(key.toUtf8(), view.sliced(8, 8), view.sliced(HeaderSize));
    // Drop the encrypted copy at once, so a large movie is not held twice.
    source = QByteArray();
    return plain;
}

void Decryptor::decrypt(const QString &key, QByteArray &source, const QVariant &extra)
{
    const std::optional<QByteArray> plain = decryptBuffer(key, source);
    if (plain) {
        DecryptResultEvent event(*plain, extra);
        dispatchEvent(event);
    } else {
        DecryptFaultEvent event(extra);
        dispatchEvent(event);
    }
}

void Decryptor::registerAliases()
{
    ClassAliasRegistry::registerClasses<DecryptEvent, DecryptResultEvent, DecryptFaultEvent>();
}
