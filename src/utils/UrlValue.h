#pragma once

#include <QString>
#include <QStringList>

// Values from outside (tokens, signatures, ids, names) that are put into a
// URL's path or query. Encoding keeps them from changing what the URL says:
// a "&", "/", "?" or "#" inside a value stays part of that value.
class UrlValue
{
public:
    // Percent-encodes every character but the unreserved ones (letters,
    // digits, "-", ".", "_", "~"), as UTF-8; a URL-safe value is unchanged.
    static QString encode(const QString &value);
    // The URI-component escaping of the client information: like encode(),
    // and also keeps "!", "'", "(", ")" and "*".
    static QString encodeComponent(const QString &value);
    // text (a URL's fully encoded log form) with every occurrence of each
    // non-empty value, as it is, as encode() writes it and as a URL writes
    // it unencoded, replaced by Redacted: a URL built from a session keeps
    // it out of the log wherever it was put.
    static QString redact(QString text, const QStringList &values);

    static inline const QString Redacted = QStringLiteral("[redacted]");
};
