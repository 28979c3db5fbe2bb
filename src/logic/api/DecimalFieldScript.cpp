/*
 * Stands between scripts and a record's typed decimal fields. A script's value is converted to an
 * amount and written to the field of the record, which is this object's parent; reads take the
 * same way back. The record's change signals are relayed, so bindings on the script property
 * follow changes made from C++ as well.
 */
#include "DecimalFieldScript.h"

#include "Betting_Parameters.h"
#include "Game_Current_State.h"

#include <QQmlInfo>
#include <QMetaProperty>

DecimalFieldScript::DecimalFieldScript(QObject *record, const QMetaObject *recordClass)
    : QObject(record)
    , m_recordClass(recordClass)
{
    DecimalAmount::registerConversions();
}

QMetaProperty DecimalFieldScript::field(const char *name) const
{
    // Looked up in the class that declares the field, not in the record's own meta-object; the
    // property found there also works on objects of its subclasses.
    return m_recordClass->property(m_recordClass->indexOfProperty(name));
}

QVariant DecimalFieldScript::read(const char *name) const
{
    return field(name).read(parent());
}

void DecimalFieldScript::write(const char *name, const QVariant &value)
{
    QString error;
    // Empty means refused. A null amount is a valid value and fills the optional.
    std::optional<DecimalAmount> amount;
    switch (value.typeId()) {
    // An undefined script value arrives as an invalid QVariant and null as Nullptr; both store the
    // null amount.
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        amount = DecimalAmount::null();
        break;
    case QMetaType::QString:
        amount = DecimalAmount::parse(value.toString(), &error);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        amount = DecimalAmount::fromDouble(value.toDouble(), &error);
        break;
    default:
        // The amount's type id is assigned at run time, so it cannot be a case label.
        if (value.metaType() == QMetaType::fromType<DecimalAmount>())
            amount = value.value<DecimalAmount>();
        else
            error = QStringLiteral("%1 takes a decimal amount, a text or a number").arg(QLatin1String(name));
        break;
    }
    if (!amount) {
        // As QML reports any assignment it cannot make: a warning, the field unchanged.
        qmlWarning(parent()).noquote() << error;
        return;
    }
    field(name).write(parent(), QVariant::fromValue(*amount));
}

void DecimalFieldScript::forward(const char *recordSignal, const char *signal)
{
    const QMetaObject *record = m_recordClass;
    // The text must be the exact signal signature, parentheses included; an unknown one gives
    // index -1 and no connection.
    const QMetaMethod from = record->method(record->indexOfSignal(recordSignal));
    const QMetaMethod to = metaObject()->method(metaObject()->indexOfSignal(signal));
    connect(parent(), from, this, to);
}

Betting_ParametersScript::Betting_ParametersScript(QObject *record)
    : DecimalFieldScript(record, &Betting_ParametersBase::staticMetaObject)
{
    forward("denomChanged()", "denomChanged()");
}

Game_Current_StateScript::Game_Current_StateScript(QObject *record)
    : DecimalFieldScript(record, &Game_Current_StateBase::staticMetaObject)
{
    forward("counterChanged()", "counterChanged()");
    forward("num_of_accumulating_jokers_x_total_bet_amountChanged()",
            "num_of_accumulating_jokers_x_total_bet_amountChanged()");
}
