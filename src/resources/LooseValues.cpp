#include "resources/LooseValues.h"

#include <QJSValue>
#include <QObject>

#include <cmath>
#include <limits>

namespace LooseValues {

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

QVariant unwrap(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

double toNumber(const QVariant &v)
{
    if (isBool(v))
        return v.toBool() ? 1.0 : 0.0;
    if (isText(v))
        return textToNumber(v.toString());
    return v.toDouble();
}
} // namespace

bool isAbsent(const QVariant &value)
{
    const QVariant v = unwrap(value);
    return !v.isValid() || v.isNull();
}

bool isBool(const QVariant &value)
{
    return unwrap(value).metaType().id() == QMetaType::Bool;
}

bool isText(const QVariant &value)
{
    const int id = unwrap(value).metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

bool isNumber(const QVariant &value)
{
    switch (unwrap(value).metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

double textToNumber(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0.0;
    bool ok = false;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const qulonglong n = t.mid(2).toULongLong(&ok, 16);
        return ok ? double(n) : NaN;
    }
    // Only plain decimal notation: no "inf", "nan" or thousands separators.
    for (const QChar c : t) {
        if (!(c.isDigit() || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E'))
            return NaN;
    }
    const double d = t.toDouble(&ok);
    return ok ? d : NaN;
}

double leadingNumber(const QString &text)
{
    int i = 0;
    const int n = text.size();
    while (i < n && text.at(i).isSpace())
        ++i;
    const int start = i;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    int digits = 0;
    while (i < n && text.at(i).isDigit()) { ++i; ++digits; }
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && text.at(i).isDigit()) { ++i; ++digits; }
    }
    if (digits == 0)
        return NaN;
    int end = i;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        int k = i + 1;
        if (k < n && (text.at(k) == u'-' || text.at(k) == u'+'))
            ++k;
        if (k < n && text.at(k).isDigit()) {
            while (k < n && text.at(k).isDigit())
                ++k;
            end = k;
        }
    }
    return text.mid(start, end - start).toDouble();
}

bool startsWithInteger(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    return i < text.size() && text.at(i).isDigit();
}

bool looseEquals(const QVariant &left, const QVariant &right)
{
    const QVariant a = unwrap(left);
    const QVariant b = unwrap(right);
    const bool absentA = isAbsent(a), absentB = isAbsent(b);
    if (absentA || absentB)
        return absentA && absentB;
    if (isText(a) && isText(b))
        return a.toString() == b.toString();
    if (isBool(a) && isBool(b))
        return a.toBool() == b.toBool();
    const bool scalarA = isText(a) || isBool(a) || isNumber(a);
    const bool scalarB = isText(b) || isBool(b) || isNumber(b);
    if (scalarA && scalarB) {
        const double x = toNumber(a), y = toNumber(b);
        return x == y; // not-a-number equals nothing
    }
    const QObject *oa = a.value<QObject *>();
    const QObject *ob = b.value<QObject *>();
    return oa && oa == ob;
}

} // namespace LooseValues
