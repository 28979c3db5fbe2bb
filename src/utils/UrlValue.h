#pragma once

#include <QString>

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
};
