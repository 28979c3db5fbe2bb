// ql-encrypt: writes a game file in the launcher's encrypted layout (the
// salted layout of `openssl enc -rc4 -md md5`), keyed with the pass phrase
// followed by the name of the file's folder on the server.
//
//   ql-encrypt --folder <name> [--phrase <text>] [--salt <16 hex>] <in> <out>
//
// Without --phrase the phrase comes from the environment variable
// QL_PASS_PHRASE; an empty phrase copies the file unchanged (no encryption).

#include "resources/Decryptor.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Encrypts a game file for the launcher."));
    parser.addHelpOption();
    const QCommandLineOption folder(QStringLiteral("folder"), QStringLiteral("Folder name of the file on the server."), QStringLiteral("name"));
    const QCommandLineOption phrase(QStringLiteral("phrase"), QStringLiteral("Stored pass phrase (default: $QL_PASS_PHRASE)."), QStringLiteral("text"));
    const QCommandLineOption salt(QStringLiteral("salt"), QStringLiteral("Salt as 16 hex digits (default: random)."), QStringLiteral("hex"));
    parser.addOptions({folder, phrase, salt});
    parser.addPositionalArgument(QStringLiteral("in"), QStringLiteral("Plain file."));
    parser.addPositionalArgument(QStringLiteral("out"), QStringLiteral("Encrypted file."));
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    if (files.size() != 2 || !parser.isSet(folder)) {
        std::fputs("usage: ql-encrypt --folder <name> [--phrase <text>] [--salt <hex>] <in> <out>\n", stderr);
        return 2;
    }
    const QString stored = parser.isSet(phrase) ? parser.value(phrase) : qEnvironmentVariable("QL_PASS_PHRASE");

    QFile in(files.at(0));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "ql-encrypt: cannot read %s\n", qPrintable(files.at(0)));
        return 1;
    }
    const QByteArray plain = in.readAll();

    QByteArray saltBytes;
    if (parser.isSet(salt)) {
        saltBytes = QByteArray::fromHex(parser.value(salt).toLatin1());
        if (saltBytes.size() != 8) {
            std::fputs("ql-encrypt: the salt must be 16 hex digits\n", stderr);
            return 2;
        }
    } else {
        saltBytes.resize(8);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(saltBytes.data()), 2);
    }

    const QByteArray out = stored.isEmpty()
        ? plain
        : Decryptor::encryptWithPhrase((stored + parser.value(folder)).toUtf8(), saltBytes, plain);

    QSaveFile file(files.at(1));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "ql-encrypt: cannot write %s\n", qPrintable(files.at(1)));
        return 1;
    }
    return 0;
}
