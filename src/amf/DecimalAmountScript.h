#pragma once

// How a game script makes amounts: `DecimalAmount.create("0.01")`,
// `DecimalAmount.create(0.1)`, `DecimalAmount.create()` (zero). The values
// then add, subtract, multiply, compare and print themselves
// (`bet.multiply(25).toString()`, `a.compareTo("1.5")`), and any decimal
// property takes a text, a real or an amount (`denom: "0.01"`).

#include "DecimalAmount.h"

#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class DecimalAmountScript : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DecimalAmount)
    QML_SINGLETON

public:
    explicit DecimalAmountScript(QObject *parent = nullptr);

    // From a text (the wire parse), a real (its shortest text), an amount
    // (a copy), or nothing (zero, scale 0). A bad value throws the parse error.
    Q_INVOKABLE DecimalAmount create(const QJSValue &value = QJSValue()) const;
    // -1, 0 or 1 in numeric order (scale ignored); both sides as create() takes them.
    Q_INVOKABLE int compare(const QJSValue &a, const QJSValue &b) const;

    // The amount a script value stands for, or the reason it stands for none.
    static std::optional<DecimalAmount> fromScript(const QJSValue &value, QString *error);

private:
    void raise(const QString &message) const;
};
