#pragma once

#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The launcher's formatters for the movies that share its classes (menu bar,
// win clip, games): `FormatterFactory.formatAmount(event.amount, "EUR")`
// gives the same "1,234,567.89 EUR" as the launcher's own windows, from the
// same "formatters" bundle.
class FormatterFactoryScript : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FormatterFactory)
    QML_SINGLETON

public:
    using QObject::QObject;

    // An amount as DecimalAmount.create() takes it (amount, text or real);
    // the empty text for a value that is no amount.
    Q_INVOKABLE QString formatAmount(const QJSValue &amount, const QString &currency) const;
    // A whole number of cents, as the bar's jackpot display receives it.
    Q_INVOKABLE QString formatCents(double cents, const QString &currency) const;
    Q_INVOKABLE QString formatTimeDuration(double ms) const;
    Q_INVOKABLE QString formatNumber(double n, int width) const;
};
