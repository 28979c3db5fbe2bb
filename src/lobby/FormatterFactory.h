#pragma once

#include "lobby/CurrencyFormatter.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

class DecimalAmount;
class ResourceManager;

// A date or time pattern (Qt's date-format language) read from the bundle.
class DateFormatter
{
public:
    QString pattern;
    QLocale locale;
    bool utc = false;

    QString format(const QDateTime &date) const;
};

// The system's date, time and money formatters, made once from the texts of
// the bundle "formatters" and kept; reset() forgets the ones that follow the
// locale and currency settings.
class FormatterFactory
{
public:
    FormatterFactory() = delete;

    static inline const QString Bundle = QStringLiteral("formatters");

    static QString locale();
    static void setLocale(const QString &locale);
    static QString currencyName();
    static void setCurrencyName(const QString &name);
    static qint32 currencyPrecision();
    static void setCurrencyPrecision(qint32 precision);

    // The local zone's offset from UTC in whole hours, cut toward zero.
    static qint32 current_dt_offset();
    static qint32 date_time_offset();
    // Wraps so that the corrected offset stays within -12..+14.
    static void set_date_time_offset(qint32 hours);
    static qint32 current_corrected_dt_offset() { return current_dt_offset() + date_time_offset(); }
    static qint32 dt_offset_mins() { return date_time_offset() * 60; }
    static qint32 dt_offset_secs() { return dt_offset_mins() * 60; }
    static qint32 dt_offset_ms() { return dt_offset_secs() * 1000; }

    static void reset();

    // The bundles the formatters read where a caller has none of its own (the
    // movies' script side): the running launcher's, else the built-in English
    // ones. A launcher installs its own and removes it when it goes.
    static const ResourceManager *resources();
    static void setResources(const ResourceManager *rm);

    static const DateFormatter &getDF(const ResourceManager *rm);
    static const DateFormatter &getTF(const ResourceManager *rm);
    static const DateFormatter &getDTF(const ResourceManager *rm);
    static const DateFormatter &get_mysql_dt(const ResourceManager *rm);
    static const CurrencyFormatter &getCFShort(const ResourceManager *rm);
    static const CurrencyFormatter &getCFFull(const ResourceManager *rm);

    // A date moves forward by dt_offset_ms first; other values are read as dates.
    static QString dt_format(const ResourceManager *rm, const QVariant &value);
    static QString formatAmount(const ResourceManager *rm, const DecimalAmount &amount, const QString &currency);
    // "hh:mm:ss", or "dd days hh:mm:ss" from a day on; showMs adds ".mmm".
    static QString formatTimeDuration(quint32 ms, bool showMs = false);
    static QString formatTime(const ResourceManager *rm, const QDateTime &date);
    static QString formatUTC(const ResourceManager *rm, const QDateTime &date);
    // The digits padded with "0" to width, after the sign.
    static QString formatNumber(qint64 n, int width);
};
