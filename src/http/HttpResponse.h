#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>

// The record of one HTTP call: status (0 until one arrived), the response
// headers (empty when none arrived), the body (null until the request
// completes; stays null on failure) and the final URL (null when none).
struct HttpResponse
{
    Q_GADGET
    Q_PROPERTY(int statusCode MEMBER statusCode)
    Q_PROPERTY(QVariant headers READ headersValue)
    Q_PROPERTY(QVariant data READ dataValue)
    Q_PROPERTY(QVariant url READ urlValue)

public:
    int statusCode = 0;
    QMap<QString, QString> headers;
    QString data;
    QString url;

    bool hasHeaders() const { return !headers.isEmpty(); }
    bool hasData() const { return !data.isNull(); }

    // "url [...], statusCode [...], data [...]", "null" for what is missing.
    Q_INVOKABLE QString toString() const;

    // Script views: null where the C++ side holds none.
    QVariant headersValue() const;
    QVariant dataValue() const { return data.isNull() ? QVariant() : QVariant(data); }
    QVariant urlValue() const { return url.isNull() ? QVariant() : QVariant(url); }
};

Q_DECLARE_METATYPE(HttpResponse)
