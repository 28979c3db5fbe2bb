#pragma once

// Lets a QML document give a record's decimal field a text or a number
// literally (`Slot_Betting_Parameters { denom: "0.01" }`): the QML compiler
// takes literals only for properties it knows, so the record's type carries
// this extension, whose like-named property takes any script value and
// stores it as an amount. C++ and the wire see the record's own typed field.

#include "amf/DecimalAmount.h"

#include <QMetaProperty>
#include <QObject>
#include <QVariant>

class DecimalFieldScript : public QObject
{
    Q_OBJECT

public:
    // recordClass: the compiled class that declares the typed fields.
    DecimalFieldScript(QObject *record, const QMetaObject *recordClass);

protected:
    // The field as scripts read it: the record's amount.
    QVariant read(const char *field) const;
    // An amount, a text, a real, or null (absent); anything else is refused with a warning.
    void write(const char *field, const QVariant &value);
    // Re-emits the record's change signal of that field as `signal` of this object.
    void forward(const char *recordSignal, const char *signal);

private:
    // The typed field itself: by name the record would answer with this shadow.
    QMetaProperty field(const char *name) const;

    const QMetaObject *m_recordClass;
};

class Betting_ParametersScript : public DecimalFieldScript
{
    Q_OBJECT
    Q_PROPERTY(QVariant denom READ denom WRITE setDenom NOTIFY denomChanged)

public:
    explicit Betting_ParametersScript(QObject *record);
    QVariant denom() const { return read("denom"); }
    void setDenom(const QVariant &value) { write("denom", value); }

Q_SIGNALS:
    void denomChanged();
};

class Game_Current_StateScript : public DecimalFieldScript
{
    Q_OBJECT
    Q_PROPERTY(QVariant counter READ counter WRITE setCounter NOTIFY counterChanged)
    Q_PROPERTY(QVariant num_of_accumulating_jokers_x_total_bet_amount READ jokersAmount WRITE setJokersAmount NOTIFY
                   num_of_accumulating_jokers_x_total_bet_amountChanged)

public:
    explicit Game_Current_StateScript(QObject *record);
    QVariant counter() const { return read("counter"); }
    void setCounter(const QVariant &value) { write("counter", value); }
    QVariant jokersAmount() const { return read("num_of_accumulating_jokers_x_total_bet_amount"); }
    void setJokersAmount(const QVariant &value) { write("num_of_accumulating_jokers_x_total_bet_amount", value); }

Q_SIGNALS:
    void counterChanged();
    void num_of_accumulating_jokers_x_total_bet_amountChanged();
};
