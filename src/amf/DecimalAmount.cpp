/*
 * Implements a decimal number of arbitrary precision, held as a big integer and a scale (value =
 * unscaled / 10^scale), with a separate null state. Text is the common route in: doubles and
 * non-text message bodies are first rendered as text, and one parser turns that into the two
 * parts. Arithmetic works on the unscaled integers, so sums and products are exact. Parse failures
 * come back as an empty optional with a message, which the AMF reader passes to the input's
 * fail(). Conversions to and from Qt's basic types register themselves at load time.
 */
#include "DecimalAmount.h"

#include "AmfLogging.h"
#include "AmfValues.h"

#include <QVariant>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using BigInt = DecimalAmount::BigInt;

constexpr quint64 kPow10[] = {1ull,
                              10ull,
                              100ull,
                              1000ull,
                              10000ull,
                              100000ull,
                              1000000ull,
                              10000000ull,
                              100000000ull,
                              1000000000ull,
                              10000000000ull,
                              100000000000ull,
                              1000000000000ull,
                              10000000000000ull,
                              100000000000000ull,
                              1000000000000000ull,
                              10000000000000000ull,
                              100000000000000000ull,
                              1000000000000000000ull};

// Exponents up to 18 come from the table. The cast to unsigned holds because the largest exponent
// passed here, the difference of two qint32 scales, is at most 2^32 - 1.
BigInt pow10(quint64 exponent)
{
    if (exponent < std::size(kPow10))
        return BigInt(kPow10[exponent]);
    return boost::multiprecision::pow(BigInt(10), unsigned(exponent));
}

// Decimal digits of |value| without sign; small values avoid the big-integer printer.
std::string absDigits(const BigInt &value)
{
    if (value >= std::numeric_limits<qint64>::min() && value <= std::numeric_limits<qint64>::max()) {
        const qint64 v = value.convert_to<qint64>();
        // Negating as unsigned also covers the smallest qint64, whose magnitude 2^63 does not fit
        // a qint64.
        const quint64 mag = v < 0 ? quint64(0) - quint64(v) : quint64(v);
        char buf[24];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, mag);
        return std::string(buf, end);
    }
    std::string s = BigInt(boost::multiprecision::abs(value)).str();
    return s;
}

// A null error pointer means the caller only wants to know that it failed.
QString fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return message;
}

} // namespace

DecimalAmount::DecimalAmount(BigInt unscaled, qint32 scale)
    : m_unscaled(std::move(unscaled))
    , m_scale(scale)
{
}

// Null is distinct from zero: it prints as a null QString and equals only another null. Arithmetic
// and compareTo() nevertheless count it as zero.
DecimalAmount DecimalAmount::null()
{
    DecimalAmount d;
    d.m_null = true;
    return d;
}

DecimalAmount DecimalAmount::fromInt(qint64 value)
{
    return DecimalAmount(BigInt(value), 0);
}

int DecimalAmount::signum() const
{
    return m_unscaled.sign();
}

namespace {

inline char16_t code(QChar c) { return c.unicode(); }
// Going through quint8 keeps bytes above 127 from being sign-extended: 0xC3 becomes 0x00C3, not
// 0xFFC3.
inline char16_t code(char c) { return char16_t(quint8(c)); }
inline QString textOf(QStringView text) { return text.toString(); }
inline QString textOf(QByteArrayView utf8) { return QString::fromUtf8(utf8); }

// One parser for UTF-16 text and for UTF-8 bytes straight from a message.
template<class View>
std::optional<DecimalAmount> parseText(View text, QString *error)
{
    using BigInt = DecimalAmount::BigInt;
    // Accepts an optional sign, digits with at most one point, and an optional exponent. The scale
    // is the number of fraction digits minus the exponent: "1.25e3" gives unscaled 125 and scale 2
    // - 3 = -1, which is 1250.
    constexpr int kMaxDigits = DecimalAmount::kMaxDigits;
    constexpr int kMaxScaleMagnitude = DecimalAmount::kMaxScaleMagnitude;
    // The text is copied into a message only when there is an error to report,
    // and only its head: a message may carry megabytes of it.
    const auto whole = [text] {
        constexpr qsizetype kShown = 64;
        if (text.size() <= kShown)
            return textOf(text);
        return textOf(text.first(kShown)) + QStringLiteral("... (%1 characters)").arg(text.size());
    };
    if (text.isEmpty()) {
        fail(error, QStringLiteral("Zero length BigDecimal"));
        return std::nullopt;
    }
    const auto illegal = [&] {
        fail(error, QStringLiteral("Illegal BigDecimal format: ") + whole());
        return std::nullopt;
    };

    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (code(text[0]) == u'+' || code(text[0]) == u'-') {
        negative = code(text[0]) == u'-';
        ++i;
    }
    {
        // The usual text (up to 18 digits, at most one point, no exponent) in
        // one pass; anything else is read again below by the full rules.
        quint64 v = 0;
        int count = 0;
        qint32 fraction = 0;
        bool dot = false;
        // Scans with its own index, because the full rules below must start again at i, just after
        // the sign, if this pass gives up.
        qsizetype j = i;
        for (; j < n; ++j) {
            const char16_t c = code(text[j]);
            if (c >= u'0' && c <= u'9') {
                // Eighteen digits keep v below 10^18, well inside 64 bits. Leading zeros count
                // too, so a longer run of them merely takes the slower pass.
                if (++count > 18)
                    break;
                v = v * 10 + quint64(c - u'0');
                // Adds 1 for each digit after the point. "12.50" ends with v = 1250 and fraction =
                // 2, so the trailing zero survives in the scale.
                fraction += dot;
            } else if (c == u'.' && !dot) {
                dot = true;
            } else {
                break;
            }
        }
        // Only text consumed to its end qualifies. Requiring a digit leaves a lone sign or point
        // to the full rules, which refuse it, while "5." and ".5" are both accepted here.
        if (j == n && count > 0) {
            BigInt unscaled(v);
            if (negative)
                unscaled = -unscaled;
            return DecimalAmount(std::move(unscaled), fraction);
        }
    }
    // Holds bare digits without sign, point or terminator, so digitCount must go with it. Leading
    // zeros use up the limit as well.
    char digits[kMaxDigits];
    int digitCount = 0;
    qint64 fractionDigits = 0;
    bool seenDot = false;
    for (; i < n; ++i) {
        const char16_t c = code(text[i]);
        if (c == u'e' || c == u'E')
            break;
        if (c == u'.') {
            if (seenDot)
                return illegal();
            seenDot = true;
        } else if (c >= u'0' && c <= u'9') {
            if (digitCount >= kMaxDigits)
                return illegal(); // absurd digit count: refused, never computed with
            digits[digitCount++] = char(c);
            if (seenDot)
                ++fractionDigits;
        } else {
            return illegal();
        }
    }
    if (digitCount == 0)
        return illegal(); // also covers the exponent marker first

    qint64 exponent = 0;
    if (i < n) {
        ++i; // the marker
        if (i == n) {
            fail(error, QStringLiteral("Zero length BigDecimal exponent: ") + whole());
            return std::nullopt;
        }
        bool expNegative = false;
        if (code(text[i]) == u'+' || code(text[i]) == u'-') {
            expNegative = code(text[i]) == u'-';
            ++i;
            if (i == n) {
                fail(error, QStringLiteral("Zero length BigDecimal exponent: ") + whole());
                return std::nullopt;
            }
        }
        for (; i < n; ++i) {
            const char16_t c = code(text[i]);
            if (c == u'.')
                return illegal();
            if (c < u'0' || c > u'9') {
                fail(error, QStringLiteral("Invalid exponent digit: ") + whole());
                return std::nullopt;
            }
            // The range is checked after every digit, so the value before multiplying is at most
            // 2^31 - 1 and the qint64 cannot overflow, however long the exponent text is.
            exponent = exponent * 10 + (c - u'0');
            if (exponent > std::numeric_limits<qint32>::max()) {
                fail(error, QStringLiteral("Exponent out of range: ") + whole());
                return std::nullopt;
            }
        }
        if (expNegative)
            exponent = -exponent;
    }

    // Computed in 64 bits, since the difference may leave the qint32 range. "1.5e-3" gives 1 + 3 =
    // 4, that is 15 / 10^4.
    const qint64 scale = fractionDigits - exponent;
    // A few characters of exponent could otherwise ask later arithmetic for an enormous power of
    // ten; the magnitude limit refuses such text here.
    if (scale < std::numeric_limits<qint32>::min() || scale > std::numeric_limits<qint32>::max()
        || scale < -kMaxScaleMagnitude || scale > kMaxScaleMagnitude) {
        fail(error, QStringLiteral("Scale out of range: ") + whole());
        return std::nullopt;
    }

    BigInt unscaled;
    // Short digit strings followed by an exponent arrive here, as the first pass stops at the
    // marker.
    if (digitCount <= 18) {
        quint64 v = 0;
        for (int k = 0; k < digitCount; ++k)
            v = v * 10 + quint64(digits[k] - '0');
        unscaled = v;
    } else {
        // Leading zeros go first: the big-integer text parser reads a leading
        // "0" as an octal prefix and throws on the digits 8 and 9.
        int first = 0;
        // Stops before the last digit, so that a string of nothing but zeros still leaves "0" to
        // parse.
        while (first < digitCount - 1 && digits[first] == '0')
            ++first;
        unscaled = BigInt(std::string(digits + first, size_t(digitCount - first)));
    }
    if (negative)
        unscaled = -unscaled;
    return DecimalAmount(std::move(unscaled), qint32(scale));
}

} // namespace

// Nothing is trimmed, so surrounding spaces are refused like any other stray character. On failure
// the optional is empty and the reason goes to error, if given.
std::optional<DecimalAmount> DecimalAmount::parse(QStringView text, QString *error)
{
    return parseText(text, error);
}

// Follows the same rules on raw bytes. Every accepted character is ASCII, so a multi-byte sequence
// is refused without being decoded first.
std::optional<DecimalAmount> DecimalAmount::parseUtf8(QByteArrayView text, QString *error)
{
    return parseText(text, error);
}

// Gives the shortest text that reads back as the same double: 0.1 gives "0.1", not its long binary
// expansion. NaN and the infinities yield words, which parse() refuses.
QString DecimalAmount::numberToText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    // Negative zero compares equal to 0 and so loses its sign here.
    if (value == 0)
        return QStringLiteral("0");

    // Shortest round-trip digits, then laid out as script numbers print:
    // plain up to 21 integer digits and down to 1e-6, exponent otherwise.
    char buf[40];
    // The scientific form puts one digit before the point and always signs the exponent, as in
    // "1.2345e+02", which makes the digits and the exponent easy to separate.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    Q_UNUSED(ec);
    const std::string_view sci(buf, size_t(end - buf));
    const size_t ePos = sci.find('e');
    std::string digits;
    for (size_t j = 0; j < ePos; ++j) {
        if (sci[j] != '.')
            digits.push_back(sci[j]);
    }
    int e10 = 0;
    // from_chars takes a leading minus but not a plus, so the plus is stepped over.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), e10);
    const int k = int(digits.size());
    // For 123.45 the digits are "12345" and e10 is 2, so pointPos is 3: the point belongs after
    // the third digit.
    const int pointPos = e10 + 1; // digits * 10^(pointPos - k)

    std::string out;
    if (value < 0)
        out.push_back('-');
    // A whole number, padded with zeros: 1500 has the digits "15" and pointPos 4, so two zeros
    // follow.
    if (k <= pointPos && pointPos <= 21) {
        out += digits;
        out.append(size_t(pointPos - k), '0');
    } else if (0 < pointPos && pointPos <= 21) {
        out += digits.substr(0, size_t(pointPos));
        out.push_back('.');
        out += digits.substr(size_t(pointPos));
    } else if (-6 < pointPos && pointPos <= 0) {
        // 0.05 has the digit "5" and pointPos -1, so one zero goes between the point and the
        // digit. The smallest power of ten laid out this way is 0.000001, with pointPos -5.
        out += "0.";
        out.append(size_t(-pointPos), '0');
        out += digits;
    } else {
        // Reached outside those ranges: 1e21 has pointPos 22 and prints as "1e+21", and 1e-7 has
        // pointPos -6 and prints as "1e-7".
        out.push_back(digits[0]);
        if (k > 1) {
            out.push_back('.');
            out += digits.substr(1);
        }
        out.push_back('e');
        out.push_back(pointPos - 1 >= 0 ? '+' : '-');
        out += std::to_string(std::abs(pointPos - 1));
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

// Converts the shortest text rather than the exact binary value, so 0.1 becomes unscaled 1 with
// scale 1. NaN and infinity are caught first to give them messages of their own.
std::optional<DecimalAmount> DecimalAmount::fromDouble(double value, QString *error)
{
    if (std::isnan(value)) {
        fail(error, QStringLiteral("Illegal NaN parameter"));
        return std::nullopt;
    }
    if (std::isinf(value)) {
        fail(error, QStringLiteral("Illegal infinite parameter"));
        return std::nullopt;
    }
    return parse(numberToText(value), error);
}

// The scale shows in the text: 1250 with scale 2 prints "12.50". A negative scale, or a value
// whose first digit lies too far behind the point, gives the exponent form instead, as in
// "1.25E+3" for 125 with scale -1.
QString DecimalAmount::toString() const
{
    if (m_null)
        return QString();
    const bool negative = m_unscaled.sign() < 0;
    // Amounts of up to 18 digits with a small scale (all money) are laid out
    // on the stack; the rest takes the general road below.
    if (m_scale >= 0 && m_scale <= 18 && m_unscaled >= -qint64(999999999999999999)
        && m_unscaled <= qint64(999999999999999999)) {
        const qint64 v = m_unscaled.convert_to<qint64>();
        const quint64 mag = v < 0 ? quint64(0) - quint64(v) : quint64(v);
        char digits[24];
        const int n = int(std::to_chars(digits, digits + sizeof digits, mag).ptr - digits);
        // The exponent of the first digit in scientific notation: 5 with scale 3 (0.005) gives 1 -
        // 1 - 3 = -3. Below -6 the general road writes the exponent form.
        const int adjusted = n - 1 - m_scale;
        if (adjusted >= -6) {
            // The longest result here is 21 characters: a sign, "0." and 18 decimals.
            char out[48];
            int k = 0;
            if (negative)
                out[k++] = '-';
            if (m_scale == 0) {
                std::memcpy(out + k, digits, size_t(n));
                k += n;
            } else if (n > m_scale) {
                // 1250 with scale 2 has n = 4: two digits go before the point and the last two
                // after it.
                std::memcpy(out + k, digits, size_t(n - m_scale));
                k += n - m_scale;
                out[k++] = '.';
                std::memcpy(out + k, digits + n - m_scale, size_t(m_scale));
                k += m_scale;
            } else {
                out[k++] = '0';
                out[k++] = '.';
                // Fills the places between the point and the first digit: 5 with scale 3 needs two
                // zeros, giving "0.005".
                for (int z = 0; z < m_scale - n; ++z)
                    out[k++] = '0';
                std::memcpy(out + k, digits, size_t(n));
                k += n;
            }
            return QString::fromLatin1(out, k);
        }
    }
    const std::string digits = absDigits(m_unscaled);
    std::string out;
    out.reserve(digits.size() + 16);
    if (negative)
        out.push_back('-');
    const qint64 n = qint64(digits.size());
    // Worked out in 64 bits, since subtracting an extreme scale could overflow 32.
    const qint64 adjusted = n - 1 - qint64(m_scale);
    if (m_scale == 0) {
        out += digits;
    } else if (m_scale > 0 && adjusted >= -6) {
        if (n > m_scale) {
            out.append(digits, 0, size_t(n - m_scale));
            out.push_back('.');
            out.append(digits, size_t(n - m_scale), std::string::npos);
        } else {
            out += "0.";
            out.append(size_t(m_scale - n), '0');
            out += digits;
        }
    } else {
        out.push_back(digits[0]);
        if (n > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        out.push_back('E');
        // to_string supplies a minus but no plus. Zero cannot occur: a negative scale makes the
        // exponent positive, and a positive scale comes here only when it is below -6.
        if (adjusted > 0)
            out.push_back('+');
        out += std::to_string(adjusted);
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

// Null gives 0.0, which a caller cannot tell from a real zero without asking isNull().
double DecimalAmount::toDouble() const
{
    if (m_null)
        return 0.0;
    // Exact fast path: an integer below 2^53 divided by an exact power of ten
    // rounds once, as reading the text would.
    if (m_scale >= 0 && m_scale <= 22 && BigInt(boost::multiprecision::abs(m_unscaled)) < (qint64(1) << 53)) {
        // 10^22 is the largest power of ten that a double holds exactly, hence the limit on the
        // scale. 1250 with scale 2 becomes 1250 / 100 = 12.5.
        static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        return double(m_unscaled.convert_to<qint64>()) / kExact[m_scale];
    }
    const QByteArray text = toString().toLatin1();
    double value = 0;
    // from_chars ignores the locale and reads the exponent form that toString() may produce.
    auto [ptr, ec] = std::from_chars(text.constData(), text.constData() + text.size(), value);
    Q_UNUSED(ptr);
    // The value is left unset when out of range, so the decimal exponent tells the two cases
    // apart: a positive one means overflow and gives infinity, otherwise the number is too small
    // and gives zero. The sign is kept in both.
    if (ec == std::errc::result_out_of_range) {
        const qint64 adjusted = qint64(absDigits(m_unscaled).size()) - 1 - m_scale;
        const double mag = adjusted > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return signum() < 0 ? -mag : mag;
    }
    return value;
}

// Drops the fraction toward zero, then keeps the low 31 bits of the magnitude and puts the sign
// back. So -12.99 gives -12, and 2^31 + 5 gives 5 instead of being clamped.
qint32 DecimalAmount::toInt32() const
{
    if (m_null || m_unscaled.is_zero())
        return 0;
    BigInt truncated;
    if (m_scale <= 0) {
        // A factor 10^k with k >= 31 holds 2^31: the low 31 bits are all zero.
        if (-qint64(m_scale) >= 31)
            return 0;
        truncated = m_unscaled * pow10(quint64(-qint64(m_scale)));
    } else {
        // With no more digits than the scale the magnitude is below 1, as for 99 with scale 2
        // (0.99). Leaving here also avoids computing a large power of ten just to divide to zero.
        if (qint64(absDigits(m_unscaled).size()) <= m_scale)
            return 0;
        truncated = m_unscaled / pow10(quint64(m_scale)); // truncates toward zero
    }
    const BigInt limit = BigInt(1) << 31;
    // Needs its own case: the low 31 bits of 2^31 are all zero, so the masking below would return
    // 0.
    if (truncated == -limit)
        return std::numeric_limits<qint32>::min();
    const bool negative = truncated.sign() < 0;
    const BigInt low = BigInt(boost::multiprecision::abs(truncated)) & BigInt(limit - 1);
    const qint32 mag = low.convert_to<qint32>();
    return negative ? -mag : mag;
}

// Compares by numeric value and returns -1, 0 or 1. 1.0 and 1.00 compare as 0 here, although
// operator== tells them apart.
int DecimalAmount::compareTo(const DecimalAmount &other) const
{
    const DecimalAmount diff = *this - other;
    return diff.signum();
}

namespace {

// Both unscaled values brought to the larger scale.
void align(const DecimalAmount &a, const DecimalAmount &b, BigInt &ua, BigInt &ub, qint32 &scale)
{
    const qint32 sa = a.isNull() ? 0 : a.scale();
    const qint32 sb = b.isNull() ? 0 : b.scale();
    ua = a.isNull() ? BigInt(0) : a.unscaled();
    ub = b.isNull() ? BigInt(0) : b.unscaled();
    // Only the side with the smaller scale is multiplied, which loses nothing: 1.5 (15, scale 1)
    // and 0.25 (25, scale 2) become 150 and 25 at scale 2.
    if (sa < sb)
        ua *= pow10(quint64(qint64(sb) - sa));
    else if (sb < sa)
        ub *= pow10(quint64(qint64(sa) - sb));
    scale = qMax(sa, sb);
}

} // namespace

// The sum keeps the larger scale and its trailing zeros: 1.50 + 0.5 is 2.00.
DecimalAmount operator+(const DecimalAmount &a, const DecimalAmount &b)
{
    BigInt ua, ub;
    qint32 scale = 0;
    align(a, b, ua, ub, scale);
    return DecimalAmount(ua + ub, scale);
}

DecimalAmount operator-(const DecimalAmount &a, const DecimalAmount &b)
{
    BigInt ua, ub;
    qint32 scale = 0;
    align(a, b, ua, ub, scale);
    return DecimalAmount(ua - ub, scale);
}

// Scales add up and nothing is rounded: 1.5 * 0.25 is 15 * 25 = 375 with scale 3, or 0.375.
DecimalAmount operator*(const DecimalAmount &a, const DecimalAmount &b)
{
    // Added in 64 bits, so that the range check sees the true sum. A scale beyond qint32 yields
    // null and a warning.
    const qint64 scale = qint64(a.isNull() ? 0 : a.scale()) + (b.isNull() ? 0 : b.scale());
    if (scale < std::numeric_limits<qint32>::min() || scale > std::numeric_limits<qint32>::max()) {
        qCWarning(lcAmf) << "decimal product scale out of range";
        return DecimalAmount::null();
    }
    const BigInt ua = a.isNull() ? BigInt(0) : a.unscaled();
    const BigInt ub = b.isNull() ? BigInt(0) : b.unscaled();
    return DecimalAmount(ua * ub, qint32(scale));
}

// Compares the representation, not the amount: 1.0 and 1.00 differ because their scales do. Use
// compareTo() for numeric equality.
bool operator==(const DecimalAmount &a, const DecimalAmount &b)
{
    if (a.m_null || b.m_null)
        return a.m_null == b.m_null;
    return a.m_scale == b.m_scale && a.m_unscaled == b.m_unscaled;
}

// An invalid QVariant means that the read failed; the reason is with the input.
QVariant DecimalAmount::readAmf(Amf3Input &input)
{
    std::optional<DecimalAmount> value = readAmfBody(input);
    if (!value)
        return {};
    return QVariant::fromValue(std::move(*value));
}

// Takes the body either as a view of its UTF-8 bytes or as a decoded value. Every form ends in the
// same parser, so the same limits apply to all of them.
std::optional<DecimalAmount> DecimalAmount::readAmfBody(Amf3Input &input)
{
    QByteArrayView utf8;
    const QVariant body = input.readObjectOrUtf8(utf8);
    if (input.hasFailed())
        return std::nullopt;
    // Tests for null, not for empty: an empty but non-null view is still text, and the parser
    // refuses it as zero length.
    if (!utf8.isNull()) {
        // The usual body: the text, parsed from the message's bytes.
        QString error;
        auto value = parseUtf8(utf8, &error);
        if (!value)
            input.fail(error);
        return value;
    }
    QString text;
    switch (body.typeId()) {
    case QMetaType::QString:
        text = body.toString();
        break;
    case QMetaType::Double:
        text = numberToText(body.toDouble());
        break;
    case QMetaType::Int:
        text = QString::number(body.toInt());
        break;
    case QMetaType::Bool:
        // This word, like "null" and "undefined" below, is no number. The parser refuses it, and
        // the word then shows up in the error message.
        text = body.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        break;
    case QMetaType::Nullptr:
        text = QStringLiteral("null");
        break;
    case QMetaType::UnknownType:
        text = QStringLiteral("undefined");
        break;
    default:
        text = body.toString();
        // A kind without a text form is named by its type, so that the error says what arrived.
        if (text.isEmpty())
            text = QString::fromLatin1(body.typeName());
        break;
    }
    QString error;
    auto value = parse(text, &error);
    if (!value)
        input.fail(error);
    return value;
}

// The amount travels as a string, which preserves its scale. A null amount is passed on as a null
// QString, which the encoder writes as an AMF3 null.
void DecimalAmount::writeAmf(const DecimalAmount &value, Amf3Output &output)
{
    output.writeObject(value.toString());
}

void DecimalAmount::registerConversions()
{
    // The initialiser of a local static runs once, even with several threads, so repeated calls do
    // not register a conversion twice, which Qt would warn about.
    static const bool once = [] {
        const QMetaType amount = QMetaType::fromType<DecimalAmount>();
        // Registered as a raw function so that it can return false: text that does not parse then
        // makes the conversion fail instead of yielding some default amount.
        QMetaType::registerConverterFunction(
            [](const void *from, void *to) {
                auto value = parse(*static_cast<const QString *>(from));
                if (!value)
                    return false;
                *static_cast<DecimalAmount *>(to) = std::move(*value);
                return true;
            },
            QMetaType::fromType<QString>(), amount);
        QMetaType::registerConverterFunction(
            [](const void *from, void *to) {
                // Fails for NaN and the infinities, which have no decimal value.
                auto value = fromDouble(*static_cast<const double *>(from));
                if (!value)
                    return false;
                *static_cast<DecimalAmount *>(to) = std::move(*value);
                return true;
            },
            QMetaType::fromType<double>(), amount);
        QMetaType::registerConverterFunction(
            [](const void *from, void *to) {
                *static_cast<DecimalAmount *>(to) = fromInt(*static_cast<const int *>(from));
                return true;
            },
            QMetaType::fromType<int>(), amount);
        QMetaType::registerConverter<DecimalAmount, QString>(&DecimalAmount::toString);
        QMetaType::registerConverter<DecimalAmount, double>(&DecimalAmount::toDouble);
        return true;
    }();
    Q_UNUSED(once);
}

// Before any engine reads a decimal property: the file is linked with the type itself.
namespace {
// A free function because the macro below builds identifiers from the name it is given, which a
// qualified member name would not allow.
void registerDecimalConversions()
{
    DecimalAmount::registerConversions();
}
} // namespace
Q_CONSTRUCTOR_FUNCTION(registerDecimalConversions)
