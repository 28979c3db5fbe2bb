#pragma once

#include "platform/EventDispatcher.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

// The stored pass phrase of encrypted game files. It comes from the build
// setting QL_PASS_PHRASE, overridden at run time by the environment variable
// of the same name; empty means files are not encrypted. Never logged.
QString secretKey();

// Game files are stored in the salted layout of `openssl enc -rc4 -md md5`:
// 8 marker bytes (not read), 8 salt bytes, then the RC4 body. The key is
// MD5(phrase + salt); the phrase is the stored one plus the file's folder name.
class Decryptor : public EventDispatcher
{
    Q_OBJECT

public:
    using EventDispatcher::EventDispatcher;

    static QString getSecKey() { return secretKey(); }
    static bool needDecryption() { return !secretKey().isEmpty(); }

    // The per-file phrase: the stored phrase followed by the name of the
    // folder that holds the file (second-to-last segment of its URL).
    static QString resourcePhrase(const QString &sourceUrl);
    static QString folderName(const QString &sourceUrl);

    // Without a stored phrase, source itself comes back untouched. Otherwise
    // the plain bytes, and source is emptied; nullopt (with the reason) when
    // source is shorter than the 16-byte header.
    static std::optional<QByteArray> decryptBuffer(const QString &key, QByteArray &source,
                                                   QString *error = nullptr);

    // decryptBuffer for a worker thread: reads nothing shared (the caller has
    // checked needDecryption()), owns its bytes, and gives back the plain
    // file or nullopt with the reason.
    static std::optional<QByteArray> decryptResource(const QString &key, QByteArray source, QString *error = nullptr);

    // The same with the decryption under an explicit stored phrase (tools).
    static QByteArray decryptWithPhrase(const QByteArray &phrase, QByteArrayView salt, QByteArrayView body);

    // The inverse, for our encryptor tool: "Salted__", the salt, the RC4 body.
    static QByteArray encryptWithPhrase(const QByteArray &phrase, QByteArrayView salt, QByteArrayView plain);

    // Enters the three decrypt events into the AMF3 alias table (app start-up).
    static void registerAliases();

    // Event form: raises "result" or "fault" before it returns.
    void decrypt(const QString &key, QByteArray &source, const QVariant &extra = {});

    // Scoped test override of the stored phrase (takes precedence over all).
    class ScopedPhrase
    {
    public:
        explicit ScopedPhrase(const QString &phrase);
        ~ScopedPhrase();
        ScopedPhrase(const ScopedPhrase &) = delete;
        ScopedPhrase &operator=(const ScopedPhrase &) = delete;

    private:
        std::optional<QString> m_previous;
    };

    static inline const QString EnvironmentVariable = QStringLiteral("QL_PASS_PHRASE");
    static constexpr int HeaderSize = 16;
};
