// amf-dump: reads one AMF3 message from standard input (raw bytes, or hex
// digits with --hex, whitespace ignored) and prints it as record text. A
// message that does not decode prints its decode error and exits with 1.
// Every wire class is known; typed objects of other classes are shown with
// their members when their traits name them.

#include "amf/Amf3Reader.h"
#include "amf/ClassAliasRegistry.h"
#include "amf/WireRecord.h"
#include "logic/api/RecordError.h"
#include "logic/api/ToString.h"
#include "transport/WireClassRegistration.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <exception>

namespace {

constexpr int kDecodeFailed = 1;
constexpr int kBadInput = 2;

void print(FILE *stream, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stream);
    std::fputc('\n', stream);
}

// Hex digits with any whitespace between them; false for anything else.
bool fromHexText(const QByteArray &text, QByteArray &bytes)
{
    QByteArray digits;
    digits.reserve(text.size());
    for (const char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        const bool hexDigit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hexDigit)
            return false;
        digits.append(c);
    }
    if (digits.size() % 2 != 0)
        return false;
    bytes = QByteArray::fromHex(digits);
    return true;
}

// A typed object whose alias the table does not hold: when its traits name
// its members, they are kept as dynamic properties and shown like an
// anonymous object. An externalizable one cannot be read: its body is opaque.
QString unknownAliasOf(const DecodeError &error)
{
    static const QRegularExpression unknown(QStringLiteral("^unknown AMF3 class alias \"(.*)\"$"));
    const QRegularExpressionMatch match = unknown.match(error.message);
    return match.hasMatch() ? match.captured(1) : QString();
}

Amf3Decoded decodeShowingUnknownClasses(const QByteArray &bytes, QObject *owner)
{
    constexpr int kMaxUnknownAliases = 64;
    Amf3Decoded decoded = Amf3Reader::decode(bytes, owner);
    for (int i = 0; i < kMaxUnknownAliases && !decoded; ++i) {
        const QString alias = unknownAliasOf(decoded.error);
        if (alias.isEmpty())
            break;
        ClassAliasRegistry::registerFactory(alias, [alias] {
            auto *object = new QObject;
            object->setProperty("amfAlias", alias);
            return object;
        }, nullptr);
        decoded = Amf3Reader::decode(bytes, owner);
    }
    return decoded;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));

    const QStringList args = app.arguments().mid(1);
    bool hex = false;
    for (const QString &arg : args) {
        if (arg == QLatin1String("--hex")) {
            hex = true;
        } else {
            print(stderr, QStringLiteral("usage: amf-dump [--hex] < message\n"
                                         "Prints one AMF3 message (raw bytes, or hex digits with --hex) as record text."));
            return arg == QLatin1String("--help") ? 0 : kBadInput;
        }
    }

    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly)) {
        print(stderr, QStringLiteral("amf-dump: cannot read standard input"));
        return kBadInput;
    }
    QByteArray bytes = input.readAll();
    if (hex && !fromHexText(QByteArray(bytes), bytes)) {
        print(stderr, QStringLiteral("amf-dump: the input is not an even number of hex digits"));
        return kBadInput;
    }

    WireClassRegistration::registerAll();
    QObject owner;
    const Amf3Decoded decoded = decodeShowingUnknownClasses(bytes, &owner);
    if (!decoded) {
        print(stderr, QStringLiteral("DecodeError at byte %1: %2").arg(decoded.error.offset).arg(decoded.error.message));
        return kDecodeFailed;
    }
    try {
        auto *record = qobject_cast<WireRecord *>(decoded.value.value<QObject *>());
        print(stdout, record ? ToString::recordText(record) : ToString::objectAsString(decoded.value));
    } catch (const RecordError &e) {
        print(stderr, QStringLiteral("amf-dump: ") + e.message());
        return kDecodeFailed;
    } catch (const std::exception &e) {
        // The text is bounded; should memory still run out, the exit status keeps its meaning.
        print(stderr, QStringLiteral("amf-dump: ") + QString::fromLocal8Bit(e.what()));
        return kDecodeFailed;
    }
    return 0;
}
