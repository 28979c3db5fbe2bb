/*
 * Turns script values into amounts and reports the ones that cannot be turned. create() and
 * compare() both go through fromScript(), which hands back nullopt and a reason; raise() then
 * throws that reason in the script's engine. The null amount or 0 returned after a throw carries
 * no result.
 */
#include "DecimalAmountScript.h"

#include "AmfLogging.h"

#include <QJSEngine>

DecimalAmountScript::DecimalAmountScript(QObject *parent)
    : QObject(parent)
{
    DecimalAmount::registerConversions();
}

std::optional<DecimalAmount> DecimalAmountScript::fromScript(const QJSValue &value, QString *error)
{
    // Undefined alone means zero: a script null passes the tests below and ends as an error.
    if (value.isUndefined())
        return DecimalAmount();
    if (value.isString())
        return DecimalAmount::parse(value.toString(), error);
    if (value.isNumber())
        return DecimalAmount::fromDouble(value.toNumber(), error);
    const QVariant variant = value.toVariant();
    if (variant.metaType() == QMetaType::fromType<DecimalAmount>())
        return variant.value<DecimalAmount>();
    if (error)
        *error = QStringLiteral("Not a decimal amount, a text or a number");
    return std::nullopt;
}

DecimalAmount DecimalAmountScript::create(const QJSValue &value) const
{
    QString error;
    auto amount = fromScript(value, &error);
    if (!amount) {
        raise(error);
        return DecimalAmount::null();
    }
    return *amount;
}

int DecimalAmountScript::compare(const QJSValue &a, const QJSValue &b) const
{
    QString error;
    const auto left = fromScript(a, &error);
    // The right side is converted after the left succeeded, so the error always belongs to the
    // first bad operand.
    const auto right = left ? fromScript(b, &error) : std::nullopt;
    if (!left || !right) {
        raise(error);
        return 0;
    }
    return left->compareTo(*right);
}

void DecimalAmountScript::raise(const QString &message) const
{
    if (QJSEngine *engine = qjsEngine(this))
        engine->throwError(QJSValue::GenericError, message);
    else
        qCWarning(lcAmf).noquote() << message;
}
