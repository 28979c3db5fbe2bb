/*
 * Checks the RC4 cipher, the buffer and event forms of decryption, and the phrase built from a
 * resource's folder. Encrypted data is 8 marker bytes, 8 salt bytes and then the body; the key
 * comes from the phrase and the salt. A ScopedPhrase puts the phrase in force for one test, and an
 * empty one turns decryption off. Fixed vectors and round trips come first, then the openssl
 * command serves as an independent reference, and those tests skip when it can't run.
 */
#include "amf/ClassAliasRegistry.h"
#include "resources/DecryptEvents.h"
#include "resources/Decryptor.h"
#include "resources/Rc4.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// The folder name is appended to this to form a full pass phrase: folder "fruit" gives
// "TestPhrAseQfruit".
const QString Phrase = QStringLiteral("TestPhrAseQ");

// Runs the real tool on input (stdin to stdout), as the servers' files are
// made; nullopt when the tool or its legacy provider is missing.
std::optional<QByteArray> openssl(const QString &pass, const QByteArray &input, bool decrypt)
{
    // RC4 lives in OpenSSL's legacy provider. Naming a provider explicitly stops the default one
    // from loading by itself, so it is listed too, for MD5. The digest is fixed because it shapes
    // the derived key.
    QStringList args{QStringLiteral("enc"), QStringLiteral("-rc4"), QStringLiteral("-md"), QStringLiteral("md5"),
                     QStringLiteral("-provider"), QStringLiteral("legacy"), QStringLiteral("-provider"),
                     QStringLiteral("default"), QStringLiteral("-pass"), QStringLiteral("pass:") + pass};
    if (decrypt)
        args << QStringLiteral("-d");
    QProcess p;
    p.start(QStringLiteral("openssl"), args);
    if (!p.waitForStarted(10000))
        return std::nullopt;
    p.write(input);
    // The tool reads stdin until end of file; without this close it would keep waiting and the
    // wait below would time out.
    p.closeWriteChannel();
    if (!p.waitForFinished(10000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

// The salt must be 8 bytes long for the result to be a full 16-byte header; the length is not
// checked here.
QByteArray header(char marker, const QByteArray &salt)
{
    return QByteArray(8, marker) + salt;
}
} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class TestDecryptor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rc4Vectors_data();
    void rc4Vectors();
    void rc4StreamsAcrossCalls();
    void layout_data();
    void layout();
    void markerBytesAreIgnored();
    void folderName_data();
    void folderName();
    void emptyPhraseReturnsTheSameBuffer();
    void eventForm();
    void decryptsWhatOpensslMade_data();
    void decryptsWhatOpensslMade();
    void encryptorToolMatchesOpenssl();
    void eventsHaveTheirAliases();
};

void TestDecryptor::rc4Vectors_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("cipherHex");
    // Published RC4 test vectors, plus a long input that crosses the unrolled loop.
    QTest::newRow("Key") << QByteArray("Key") << QByteArray("Plaintext") << QByteArray("bbf316e8d940af0ad3");
    QTest::newRow("Wiki") << QByteArray("Wiki") << QByteArray("pedia") << QByteArray("1021bf0420");
    QTest::newRow("Secret") << QByteArray("Secret") << QByteArray("Attack at dawn")
                            << QByteArray("45a01f645fc35b383552544b9bf5");
    // An all-zero plaintext makes the ciphertext equal to the key stream itself, since RC4 only
    // XORs the two.
    QTest::newRow("rfc6229 40-bit, first 16") << QByteArray::fromHex("0102030405") << QByteArray(16, '\0')
                                              << QByteArray("b2396305f03dc027ccc3524a0a1118a8");
}

void TestDecryptor::rc4Vectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, cipherHex);
    // The cipher works in place, so after this call plain holds the ciphertext.
    Rc4(key).apply(reinterpret_cast<std::uint8_t *>(plain.data()), std::size_t(plain.size()));
    QCOMPARE(plain.toHex(), cipherHex);
}

void TestDecryptor::rc4StreamsAcrossCalls()
{
    // The key stream goes on where the previous call stopped.
    QByteArray whole(1000, 'x');
    QByteArray pieces = whole;
    Rc4(QByteArray("k")).apply(reinterpret_cast<std::uint8_t *>(whole.data()), 1000);
    Rc4 split(QByteArray("k"));
    auto *p = reinterpret_cast<std::uint8_t *>(pieces.data());
    // The cuts fall at 3 and 512 (3 + 509), and the last 488 bytes complete the 1000. A cipher
    // that restarted its stream on each call would differ from the whole run after the first
    // piece.
    split.apply(p, 3);
    split.apply(p + 3, 509);
    split.apply(p + 512, 488);
    QCOMPARE(pieces, whole);
}

void TestDecryptor::layout_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("plainSize");
    const QByteArray salt("saltsalt");
    QTest::newRow("empty") << QByteArray() << false << 0;
    // One byte short of a header, so it must fail.
    QTest::newRow("15 bytes") << header('M', salt).left(15) << false << 0;
    // A bare header is valid: the result is an empty array, which differs from nullopt.
    QTest::newRow("16 bytes, empty body") << header('M', salt) << true << 0;
    QTest::newRow("one body byte") << header('M', salt) + "a" << true << 1;
    QTest::newRow("long body") << header('M', salt) + QByteArray(70000, 'z') << true << 70000;
}

void TestDecryptor::layout()
{
    QFETCH(QByteArray, source);
    QFETCH(bool, ok);
    QFETCH(int, plainSize);
    Decryptor::ScopedPhrase phrase(Phrase);
    // A successful decryptBuffer empties its argument, while source is still needed for the
    // comparisons below.
    QByteArray input = source;
    QString error;
    const std::optional<QByteArray> plain = Decryptor::decryptBuffer(Phrase + QStringLiteral("games"), input, &error);
    QCOMPARE(plain.has_value(), ok);
    if (!ok) {
        QVERIFY(!error.isEmpty());
        return;
    }
    QCOMPARE(plain->size(), plainSize);
    QVERIFY(input.isEmpty()); // the encrypted copy is dropped
    // Decrypting twice gives back the original body: same key, same stream.
    QByteArray again = header('M', source.mid(8, 8)) + *plain;
    // Bytes 8 to 15 of source are the salt and the body starts at 16. The salt has to be reused,
    // or the second pass would run under another key.
    QCOMPARE(*Decryptor::decryptBuffer(Phrase + QStringLiteral("games"), again), source.mid(16));
}

void TestDecryptor::markerBytesAreIgnored()
{
    Decryptor::ScopedPhrase phrase(Phrase);
    QByteArray a = header('A', "12345678") + "body bytes";
    QByteArray b = QByteArray("Salted__") + "12345678" + "body bytes";
    QCOMPARE(*Decryptor::decryptBuffer(QStringLiteral("k"), a), *Decryptor::decryptBuffer(QStringLiteral("k"), b));
    // A different salt is a different key.
    QByteArray c = header('A', "87654321") + "body bytes";
    // The first comparison has already emptied a, so the same bytes are built afresh.
    QByteArray d = header('A', "12345678") + "body bytes";
    QVERIFY(*Decryptor::decryptBuffer(QStringLiteral("k"), c) != *Decryptor::decryptBuffer(QStringLiteral("k"), d));
}

void TestDecryptor::folderName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("folder");
    QTest::newRow("game file") << "http://h:8080/games/slots/fruit/game.xml" << "fruit";
    QTest::newRow("main movie") << "https://h/flex-frontend/main.swf" << "flex-frontend";
    // With both separators present the split is at backslashes: the last part is "a/b.swf" and the
    // folder before it is "fruit". Splitting at the slash would give the whole path up to "a".
    QTest::newRow("backslashes win") << "C:\\games\\fruit\\a/b.swf" << "fruit";
    QTest::newRow("no separator") << "game.xml" << "game.xml";
    // Nothing follows the last slash, so the part before it is still the folder.
    QTest::newRow("trailing slash") << "http://h/games/fruit/" << "fruit";
    QTest::newRow("non-ASCII folder") << QStringLiteral("http://h/games/fr\u00fcit/m.swf") << QStringLiteral("fr\u00fcit");
}

void TestDecryptor::folderName()
{
    QFETCH(QString, url);
    QFETCH(QString, folder);
    QCOMPARE(Decryptor::folderName(url), folder);
    Decryptor::ScopedPhrase phrase(Phrase);
    QCOMPARE(Decryptor::resourcePhrase(url), Phrase + folder);
}

void TestDecryptor::emptyPhraseReturnsTheSameBuffer()
{
    // Braces are needed: with parentheses this line would declare a function instead of an object.
    Decryptor::ScopedPhrase phrase{QString()};
    QVERIFY(!Decryptor::needDecryption());
    QByteArray source("short"); // would fail the header check if decrypted
    const char *data = source.constData();
    const std::optional<QByteArray> out = Decryptor::decryptBuffer(QStringLiteral("x"), source);
    QVERIFY(out.has_value());
    QCOMPARE(out->constData(), data);
    // Unlike a real decryption, the pass-through leaves the caller's buffer filled, so it can be
    // used again below.
    QCOMPARE(source, QByteArray("short"));

    Decryptor decryptor;
    QByteArray seen;
    decryptor.addEventListener(DecryptResultEvent::RESULT, [&](Event &e) {
        seen = static_cast<DecryptResultEvent &>(e).result();
    });
    decryptor.decrypt(QStringLiteral("x"), source);
    QCOMPARE(seen, QByteArray("short"));
}

void TestDecryptor::eventForm()
{
    Decryptor::ScopedPhrase phrase(Phrase);
    Decryptor decryptor;
    QStringList order;
    QVariant extra;
    QByteArray result;
    decryptor.addEventListener(DecryptResultEvent::RESULT, [&](Event &e) {
        auto &r = static_cast<DecryptResultEvent &>(e);
        order << QStringLiteral("result");
        extra = r.extra();
        result = r.result();
    });
    // Both listeners write to the same extra, so each check below sees the value from the latest
    // call.
    decryptor.addEventListener(DecryptFaultEvent::FAULT, [&](Event &e) {
        order << QStringLiteral("fault");
        extra = static_cast<DecryptFaultEvent &>(e).extra();
    });

    QByteArray good = header('x', "saltsalt") + "abc";
    decryptor.decrypt(QStringLiteral("k"), good, 7);
    QCOMPARE(order, QStringList{QStringLiteral("result")}); // raised before decrypt returned
    QCOMPARE(extra.toInt(), 7);
    QCOMPARE(result.size(), 3);

    // 15 bytes can't hold the 16-byte header, which leads to the fault event.
    QByteArray bad(15, 'x');
    decryptor.decrypt(QStringLiteral("k"), bad, QStringLiteral("ctx"));
    // The list still holds "result" from the first call, so only its last entry is compared.
    QCOMPARE(order.last(), QStringLiteral("fault"));
    QCOMPARE(extra.toString(), QStringLiteral("ctx"));
}

void TestDecryptor::decryptsWhatOpensslMade_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QByteArray>("plain");
    QTest::newRow("description") << "http://h/games/slots/fruit/game.xml" << QByteArray("<game main=\"m.swf\"/>");
    QTest::newRow("main movie folder") << "http://h/flex-frontend/main.swf" << QByteArray(5000, '\x7f');
    // Both sides must turn the u-umlaut into the same bytes, C3 BC in UTF-8, or their keys would
    // differ.
    QTest::newRow("non-ASCII folder, UTF-8 key") << QStringLiteral("http://h/g/fr\u00fcit/a.bin") << QByteArray("bytes");
    QTest::newRow("empty file") << "http://h/g/empty/e.bin" << QByteArray();
}

void TestDecryptor::decryptsWhatOpensslMade()
{
    QFETCH(QString, url);
    QFETCH(QByteArray, plain);
    // The pass is joined by hand here, while decryption below uses resourcePhrase, so the two ways
    // of building it are checked against each other.
    const QString pass = Phrase + Decryptor::folderName(url);
    const std::optional<QByteArray> made = openssl(pass, plain, false);
    if (!made)
        QSKIP("openssl enc -rc4 with the legacy provider is not available");
    const QByteArray encrypted = *made;
    // RC4 adds no padding, so only the 16-byte header is extra: 5000 bytes become 5016.
    QCOMPARE(encrypted.size(), plain.size() + 16);

    Decryptor::ScopedPhrase phrase(Phrase);
    QByteArray copy = encrypted;
    QCOMPARE(*Decryptor::decryptBuffer(Decryptor::resourcePhrase(url), copy), plain);
    // Moved to another folder, the same file no longer decrypts.
    if (!plain.isEmpty()) {
        // An empty body is left out because it decrypts to nothing under any key, so a wrong
        // folder could not show.
        QByteArray moved = encrypted;
        QVERIFY(*Decryptor::decryptBuffer(Phrase + QStringLiteral("other"), moved) != plain);
    }
}

void TestDecryptor::encryptorToolMatchesOpenssl()
{
    QTemporaryDir dir;
    const QByteArray plain = QByteArray("module body ") + QByteArray(3000, 'q');
    QFile in(dir.filePath(QStringLiteral("in.bin")));
    QVERIFY(in.open(QIODevice::WriteOnly));
    in.write(plain);
    // Closing flushes the buffered bytes, so the separate process finds the complete file.
    in.close();
    const QString out = dir.filePath(QStringLiteral("out.bin"));
    QProcess tool;
    tool.start(QStringLiteral(QL_ENCRYPT_TOOL),
               {QStringLiteral("--folder"), QStringLiteral("fruit"), QStringLiteral("--phrase"), Phrase, in.fileName(), out});
    // This also returns false when the tool could not be started, so a bad path fails here.
    QVERIFY(tool.waitForFinished(10000));
    QCOMPARE(tool.exitCode(), 0);
    QFile o(out);
    QVERIFY(o.open(QIODevice::ReadOnly));
    const QByteArray encrypted = o.readAll();
    // The decryptor ignores the marker, but openssl requires this exact text when it decrypts a
    // salted file.
    QVERIFY(encrypted.startsWith("Salted__"));

    const std::optional<QByteArray> byOpenssl = openssl(Phrase + QStringLiteral("fruit"), encrypted, true);
    if (!byOpenssl)
        QSKIP("openssl enc -rc4 with the legacy provider is not available");
    QCOMPARE(*byOpenssl, plain);
}

void TestDecryptor::eventsHaveTheirAliases()
{
    // Registration has to come before the lookups below.
    Decryptor::registerAliases();
    for (const char *alias : {"com.kelto.marvane.DecryptEvent", "com.kelto.marvane.DecryptResultEvent",
                              "com.kelto.marvane.DecryptFaultEvent"}) {
        const AliasEntry *entry = ClassAliasRegistry::find(QString::fromLatin1(alias));
        QVERIFY2(entry && entry->create, alias);
        std::unique_ptr<QObject> made(entry->create());
        // The cast is to the shared base class, so it succeeds for the base event and for both
        // derived ones.
        QVERIFY(qobject_cast<DecryptEvent *>(made.get()));
    }
    // The copy a result hands on carries every field.
    DecryptResultEvent original(QByteArray("plain"), 42);
    // The clone is a new object owned by the caller, hence the unique_ptr.
    std::unique_ptr<DecryptResultEvent> copy(original.clone());
    QCOMPARE(copy->result(), QByteArray("plain"));
    QCOMPARE(copy->extra().toInt(), 42);
    QCOMPARE(copy->type(), DecryptResultEvent::RESULT);
}

// Creates a QCoreApplication without any GUI. The moc file is included below because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestDecryptor)
#include "tst_decryptor.moc"
