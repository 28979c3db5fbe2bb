/*
 * Passes a link through a chain of steps (size check, decoding, JSON search, parsing, validation)
 * in which the first step to fail supplies the error text and ends the work. The functions share
 * no state: results travel in a Checked or are written into the LauncherParams. Validation trims
 * first, derives next and defaults last, so each stage works on the values the one before it left.
 */
#include "LaunchParamsReader.h"

#include "config/MvUrlUtils.h"
#include "utils/LaunchKeys.h"
#include "utils/LauncherParams.h"
#include "utils/PathUtils.h"
#include "utils/Platform.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace {
// Gives 0 to 15, or -1 for a character that is no hex digit; 'b' gives 98 - 97 + 10 = 11.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}
} // namespace

Checked<QString> LaunchParamsReader::decodeUriComponent(const QString &text)
{
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (text.at(i) != QLatin1Char('%')) {
            out.append(text.at(i++));
            continue;
        }
        // A run of escapes is one UTF-8 byte sequence, decoded strictly.
        QByteArray bytes;
        while (i < n && text.at(i) == QLatin1Char('%')) {
            // Two characters must follow the '%'. For "%4" n is 2, so 0 + 2 >= 2 refuses it before
            // at(i + 2) could read past the end; "%41" with n = 3 passes.
            if (i + 2 >= n)
                return Checked<QString>::failure(MalformedEscapeError);
            const int hi = hexValue(text.at(i + 1));
            const int lo = hexValue(text.at(i + 2));
            if (hi < 0 || lo < 0)
                return Checked<QString>::failure(MalformedEscapeError);
            // "%C3%A9" collects 12 * 16 + 3 = 195 and 10 * 16 + 9 = 169, two bytes that decode to
            // one character together and to an error apart.
            bytes.append(char(hi * 16 + lo));
            i += 3;
        }
        // Stateless makes a sequence cut off at the end of the run an error; otherwise the decoder
        // would hold it back, waiting for more bytes.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // Decoding happens in this conversion to QString, so hasError() has to be asked after it.
        const QString decoded = decoder.decode(bytes);
        if (decoder.hasError())
            return Checked<QString>::failure(MalformedEscapeError);
        out.append(decoded);
    }
    return Checked<QString>::success(out);
}

// Recurses through maps and lists on copies and returns the rebuilt value. Map keys keep their
// white space, and numbers, booleans and null come back unchanged.
QVariant LaunchParamsReader::trimmed(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().trimmed();
    case QMetaType::QVariantMap: {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = trimmed(it.value());
        return map;
    }
    case QMetaType::QVariantList: {
        QVariantList list = value.toList();
        for (QVariant &item : list)
            item = trimmed(item);
        return list;
    }
    default:
        return value;
    }
}

Checked<LauncherParams *> LaunchParamsReader::extractParams(const QString &text, QObject *parent)
{
    if (text.size() > MaxLinkLength)
        return Checked<LauncherParams *>::failure(LinkTooLongError);
    const Checked<QString> decoded = decodeUriComponent(text);
    if (!decoded.ok())
        return Checked<LauncherParams *>::failure(decoded.error);
    const QString json = MvUtils::extractJson(decoded.value);
    if (json.isEmpty())
        return Checked<LauncherParams *>::success(nullptr);

    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return Checked<LauncherParams *>::failure(QStringLiteral("SyntaxError: ") + parseError.errorString());
    if (!doc.isObject())
        return Checked<LauncherParams *>::failure(NotAnObjectError);

    auto *params = new LauncherParams(doc.object().toVariantMap(), parent);
    const QString error = validateLauncherParams(params);
    if (!error.isEmpty()) {
        // A parent, if given, would otherwise keep the rejected object until its own end.
        delete params;
        return Checked<LauncherParams *>::failure(error);
    }
    return Checked<LauncherParams *>::success(params);
}

QString LaunchParamsReader::validateLauncherParams(LauncherParams *params)
{
    if (!params)
        return QString();

    const QStringList keys = params->keys();
    for (const QString &key : keys)
        params->setValue(key, trimmed(params->value(key)));

    const QVariant launchUrl = params->value(LaunchKeys::LaunchUrl);
    // A launchUrl that is missing or not a text counts as "", so a number is not parsed as if it
    // were a URL.
    const QString url = launchUrl.typeId() == QMetaType::QString ? launchUrl.toString() : QString();
    const Checked<QVariantMap> vars = MvUrlUtils::parseUrlVars(url);
    if (!vars.ok())
        return vars.error;
    // These three replace entries of the same keys that came with the JSON; for a query of
    // token=a&sign=b the session id becomes "a" and the sign "b".
    params->setValue(LaunchKeys::SessionId, vars.value.value(QStringLiteral("token")));
    params->setValue(LaunchKeys::Sign, vars.value.value(QStringLiteral("sign")));
    params->setValue(LaunchKeys::EndpointUri, PathUtils::trimParams(url));

    // entry.value() is given the parameters as they stand, so a default can build on the derived
    // values above and on defaults set earlier in this loop.
    for (const LaunchKeys::Default &entry : LaunchKeys::topDefaults()) {
        if (!params->contains(entry.key))
            params->setValue(entry.key, entry.value(*params));
    }

    // Read after the loop, so that a value filled in there is seen here.
    const QVariant appConfig = params->value(LaunchKeys::AirAppConfig);
    if (appConfig.typeId() != QMetaType::QVariantMap)
        return AppConfigNotObjectError;
    QVariantMap config = appConfig.toMap();
    for (const LaunchKeys::AppDefault &entry : LaunchKeys::appConfigDefaults()) {
        if (!config.contains(entry.key))
            config.insert(entry.key, entry.value);
    }
    // config is a copy of the stored map; without this write the added defaults would be lost.
    params->setValue(LaunchKeys::AirAppConfig, config);
    return QString();
}
