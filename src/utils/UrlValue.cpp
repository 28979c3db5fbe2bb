#include "UrlValue.h"

#include <QUrl>

QString UrlValue::encode(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString UrlValue::encodeComponent(const QString &value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral("!'()*")));
}

QString UrlValue::redact(QString text, const QStringList &values)
{
    for (const QString &value : values) {
        if (value.isEmpty())
            continue;
        // As it is, as encode() writes it, and as a URL writes it when it was
        // put in unencoded (the delimiters kept, the rest escaped).
        const QString forms[] = {value, encode(value),
                                 QString::fromLatin1(QUrl::toPercentEncoding(value, "!$&'()*+,;=:@/?"))};
        for (const QString &form : forms)
            text.replace(form, Redacted, Qt::CaseInsensitive);
    }
    return text;
}
