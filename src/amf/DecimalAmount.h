#pragma once

// The money type: an unscaled integer of any length and a 32-bit scale; the
// value is unscaled x 10^-scale, and the scale is kept ("12.50" stays 1250/2).
// Exact add, subtract and multiply; no rounding, no division.
//
//   QString err;
//   auto bet = DecimalAmount::parse(u"0.01", &err);          // std::nullopt + err on bad text
//   DecimalAmount total = *bet * DecimalAmount::fromInt(25);  // 0.25
//   total.toString();                                         // canonical text
//
// On the wire: an externalizable object "java.math.BigDecimal" whose body is
// one AMF3 string, the canonical text. A null amount (isNull) stands for an
// absent field and is written as AMF3 null; arithmetic treats it as zero.

#include "Externalizable.h"

#include <QByteArrayView>
#include <QMetaType>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

#include <boost/multiprecision/cpp_int.hpp>

#include <optional>

// Long for a value type on purpose: the arithmetic, comparison, text and
// wire forms and the script API all work on one representation (an
// unscaled big integer and a scale), and the small-value fast paths sit
// beside the general ones they shortcut.
class DecimalAmount
{
    Q_GADGET
    QML_VALUE_TYPE(decimalAmount)
    Q_PROPERTY(bool isNull READ isNull CONSTANT)
    Q_PROPERTY(int scale READ scale CONSTANT)

public:
    using BigInt = boost::multiprecision::cpp_int;

    // Parsed texts beyond these are refused rather than computed with.
    static constexpr int kMaxDigits = 1000;
    static constexpr int kMaxScaleMagnitude = 10000;

    DecimalAmount() = default; // zero, scale 0
    DecimalAmount(BigInt unscaled, qint32 scale);

    static DecimalAmount null();
    static DecimalAmount fromInt(qint64 value);
    static std::optional<DecimalAmount> parse(QStringView text, QString *error = nullptr);
    // The same from UTF-8 bytes (a message's string body).
    static std::optional<DecimalAmount> parseUtf8(QByteArrayView text, QString *error = nullptr);
    // Through the shortest text that reads back as the same real.
    static std::optional<DecimalAmount> fromDouble(double value, QString *error = nullptr);
    // The shortest round-trip text of a real, laid out as script numbers print.
    static QString numberToText(double value);

    bool isNull() const { return m_null; }
    const BigInt &unscaled() const { return m_unscaled; }
    qint32 scale() const { return m_scale; }
    int signum() const;

    Q_INVOKABLE QString toString() const;
    Q_INVOKABLE double toDouble() const;
    // Toward zero; a magnitude of 2^31 or more keeps its low 31 bits and sign.
    Q_INVOKABLE qint32 toInt32() const;
    // Scripts may pass a text or a real where an amount is asked for: the
    // conversions below turn it into one (a bad text fails the call).
    Q_INVOKABLE DecimalAmount add(const DecimalAmount &other) const { return *this + other; }
    Q_INVOKABLE DecimalAmount subtract(const DecimalAmount &other) const { return *this - other; }
    Q_INVOKABLE DecimalAmount multiply(const DecimalAmount &other) const { return *this * other; }
    // Numeric order, scale ignored: -1, 0, 1.
    Q_INVOKABLE int compareTo(const DecimalAmount &other) const;
    // Same value and scale, as operator== (1.0 is not 1.00).
    Q_INVOKABLE bool equals(const DecimalAmount &other) const { return *this == other; }

    friend DecimalAmount operator+(const DecimalAmount &a, const DecimalAmount &b);
    friend DecimalAmount operator-(const DecimalAmount &a, const DecimalAmount &b);
    friend DecimalAmount operator*(const DecimalAmount &a, const DecimalAmount &b);
    // Same unscaled value and same scale (1.0 != 1.00), as on the wire.
    friend bool operator==(const DecimalAmount &a, const DecimalAmount &b);

    // Alias-table hooks (ClassAliasRegistry::registerClass<DecimalAmount>()).
    static QString amfAlias() { return QStringLiteral("java.math.BigDecimal"); }
    static QVariant readAmf(Amf3Input &input);
    // The same without the variant: nullopt after failing the input.
    static std::optional<DecimalAmount> readAmfBody(Amf3Input &input);
    static void writeAmf(const DecimalAmount &value, Amf3Output &output);

    // Text and real <-> amount through QMetaType, so that a script can assign
    // "0.01" or 0.5 to a decimal property or argument. Done once, at load.
    static void registerConversions();

private:
    BigInt m_unscaled = 0;
    qint32 m_scale = 0;
    bool m_null = false;
};

Q_DECLARE_METATYPE(DecimalAmount)
