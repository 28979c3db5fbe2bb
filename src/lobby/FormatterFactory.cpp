/*
 * Keeps one process-wide set of formatters and settings and formats dates, amounts, durations and
 * numbers with them. A formatter is built when first asked for, from the resources passed in that
 * call; later calls reuse it and ignore their own resources argument. A changed setting therefore
 * does not always reach a formatter that already exists: the currency name is applied again in
 * each getCFFull(), whereas the precision is read only when a currency formatter is built.
 */
#include "lobby/FormatterFactory.h"

#include "amf/DecimalAmount.h"
#include "utils/ResourceManager.h"

#include <optional>

namespace {
struct State
{
    QString locale = QStringLiteral("en_US");
    QString currencyName;
    qint32 currencyPrecision = 2;
    qint32 dateTimeOffset = 0;
    std::optional<DateFormatter> df, tf, dtf, mysql, utc;
    std::optional<CurrencyFormatter> cfShort, cfFull;
};

State &state()
{
    // Created on first use, so it is ready even for a call made while other static objects are
    // being set up.
    static State s;
    return s;
}

const ResourceManager *installedResources = nullptr;

QString text(const ResourceManager *rm, const QString &key)
{
    return rm ? rm->getString(FormatterFactory::Bundle, key) : QString();
}

const DateFormatter &dateFormatter(std::optional<DateFormatter> &slot, const ResourceManager *rm, const QString &key)
{
    // The reference handed out points into the slot, so it must not be kept across a reset() that
    // empties it.
    if (!slot)
        slot = DateFormatter{utils::getResStr(rm, FormatterFactory::Bundle, key), QLocale(), false};
    return *slot;
}

CurrencyFormatter makeCurrency(const ResourceManager *rm)
{
    CurrencyFormatter f;
    const QString decimal = text(rm, QStringLiteral("DECIMAL_SEPARATOR"));
    // An empty resource text leaves the formatter's default "." in place; without this check whole
    // and fraction digits would run together.
    if (!decimal.isEmpty())
        f.decimalSeparator = decimal;
    f.thousandsSeparator = text(rm, QStringLiteral("THOUSANDS_SEPARATOR"));
    // An empty separator text switches grouping off.
    f.useThousandsSeparator = !f.thousandsSeparator.isEmpty();
    f.precision = state().currencyPrecision;
    return f;
}
} // namespace

QString DateFormatter::format(const QDateTime &date) const
{
    // An invalid date gives empty text, which dt_format(), formatTime() and formatUTC() pass on.
    if (!date.isValid())
        return QString();
    return locale.toString(utc ? date.toUTC() : date, pattern);
}

QString FormatterFactory::locale() { return state().locale; }
void FormatterFactory::setLocale(const QString &locale) { state().locale = locale; }
QString FormatterFactory::currencyName() { return state().currencyName; }
void FormatterFactory::setCurrencyName(const QString &name) { state().currencyName = name; }
qint32 FormatterFactory::currencyPrecision() { return state().currencyPrecision; }
// Takes effect for currency formatters built from now on; call reset() to have the existing ones
// rebuilt.
void FormatterFactory::setCurrencyPrecision(qint32 precision) { state().currencyPrecision = precision; }
qint32 FormatterFactory::date_time_offset() { return state().dateTimeOffset; }

qint32 FormatterFactory::current_dt_offset()
{
    // An offset of +5:30 is 19800 seconds and counts as 5 hours, -3:30 counts as -3.
    return QDateTime::currentDateTime().offsetFromUtc() / 3600; // integer division cuts toward zero
}

void FormatterFactory::set_date_time_offset(qint32 hours)
{
    const qint32 local = current_dt_offset();
    qint32 stored = hours;
    // The sum of local offset and shift is held between -12 and 14, and passing one end lands on
    // the other: with a local offset of 2, a shift of 13 makes 15 and is stored as -14, for a sum
    // of -12. The qint64 keeps the sum from overflowing for extreme input.
    if (qint64(local) + hours < -12)
        stored = 14 - local;
    else if (qint64(local) + hours > 14)
        stored = -12 - local;
    state().dateTimeOffset = stored;
}

void FormatterFactory::reset()
{
    State &s = state();
    s.df.reset();
    s.tf.reset();
    s.dtf.reset();
    s.cfShort.reset();
    s.cfFull.reset();
}

const ResourceManager *FormatterFactory::resources()
{
    if (installedResources)
        return installedResources;
    static const ResourceManager builtIn({QStringLiteral("en_US")});
    return &builtIn;
}

void FormatterFactory::setResources(const ResourceManager *rm)
{
    // Only the pointer is stored, so the manager must live as long as it is installed. Null brings
    // back the built-in one, and formatters already built keep their texts.
    installedResources = rm;
}

const DateFormatter &FormatterFactory::getDF(const ResourceManager *rm) { return dateFormatter(state().df, rm, QStringLiteral("DATE_FORMAT")); }
const DateFormatter &FormatterFactory::getTF(const ResourceManager *rm) { return dateFormatter(state().tf, rm, QStringLiteral("TIME_FORMAT")); }
const DateFormatter &FormatterFactory::getDTF(const ResourceManager *rm) { return dateFormatter(state().dtf, rm, QStringLiteral("DATE_TIME_FORMAT")); }
const DateFormatter &FormatterFactory::get_mysql_dt(const ResourceManager *rm) { return dateFormatter(state().mysql, rm, QStringLiteral("MYSQL_DATE_TIME_FORMAT")); }

const CurrencyFormatter &FormatterFactory::getCFShort(const ResourceManager *rm)
{
    if (!state().cfShort)
        state().cfShort = makeCurrency(rm);
    return *state().cfShort;
}

const CurrencyFormatter &FormatterFactory::getCFFull(const ResourceManager *rm)
{
    if (!state().cfFull)
        state().cfFull = makeCurrency(rm);
    const QString name = state().currencyName;
    // Set on every call, since the name may have changed since the formatter was built. The
    // returned object is shared, so a reference from an earlier call shows the new currency as
    // well.
    state().cfFull->currencySymbol = name.isEmpty() ? QString() : QLatin1Char(' ') + name;
    return *state().cfFull;
}

QString FormatterFactory::dt_format(const ResourceManager *rm, const QVariant &value)
{
    QDateTime date = value.toDateTime();
    // Only real date values are shifted by the offset; a text that toDateTime() can read is
    // formatted with the time it states.
    if (value.metaType().id() == QMetaType::QDateTime || value.metaType().id() == QMetaType::QDate)
        date = date.addMSecs(dt_offset_ms());
    return getDTF(rm).format(date);
}

QString FormatterFactory::formatAmount(const ResourceManager *rm, const DecimalAmount &amount, const QString &currency)
{
    // The currency stays set after this call and also applies to later getCFFull() calls.
    setCurrencyName(currency);
    // Called for its effect: it makes sure cfFull is filled before the lines below dereference it.
    getCFFull(rm);
    state().cfFull->leadingMinus = true;
    return state().cfFull->format(amount);
}

QString FormatterFactory::formatTimeDuration(quint32 ms, bool showMs)
{
    auto two = [](quint32 n) { return QString::number(n).rightJustified(2, u'0'); };
    // With showMs, 90061007 ms gives "01 days 01:01:01.007". Below one day the day part is left
    // out, and the quint32 range ends in the 49th day.
    const quint32 days = ms / 86400000u;
    const quint32 hours = (ms % 86400000u) / 3600000u;
    const quint32 minutes = (ms % 3600000u) / 60000u;
    const quint32 seconds = (ms % 60000u) / 1000u;
    QString out = two(hours) + u':' + two(minutes) + u':' + two(seconds);
    if (ms >= 86400000u)
        out = two(days) + QStringLiteral(" days ") + out;
    if (showMs)
        out += u'.' + QString::number(ms % 1000u).rightJustified(3, u'0');
    return out;
}

QString FormatterFactory::formatTime(const ResourceManager *rm, const QDateTime &date)
{
    return getTF(rm).format(date);
}

QString FormatterFactory::formatUTC(const ResourceManager *rm, const QDateTime &date)
{
    State &s = state();
    // Has its own slot because it converts to UTC and uses the locale set here; that locale is
    // fixed when the slot is filled.
    if (!s.utc)
        s.utc = DateFormatter{utils::getResStr(rm, Bundle, QStringLiteral("DATE_TIME_FORMAT")), QLocale(s.locale), true};
    return s.utc->format(date);
}

QString FormatterFactory::formatNumber(qint64 n, int width)
{
    const bool negative = n < 0;
    // Adding 1 before negating keeps the smallest qint64 from overflowing; the 1 is given back in
    // unsigned arithmetic.
    QString digits = QString::number(negative ? -(n + 1) + quint64(1) : quint64(n));
    // The width counts digits without the sign, so -5 at width 3 gives "-005". Longer numbers are
    // not cut.
    digits = digits.rightJustified(width, u'0');
    return negative ? u'-' + digits : digits;
}
