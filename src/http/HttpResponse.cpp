#include "HttpResponse.h"

QString HttpResponse::toString() const
{
    const QString none = QStringLiteral("null");
    return QStringLiteral("url [%1], statusCode [%2], data [%3]")
        .arg(url.isNull() ? none : url, QString::number(statusCode), data.isNull() ? none : data);
}

QVariant HttpResponse::headersValue() const
{
    if (headers.isEmpty())
        return {};
    QVariantMap map;
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}
