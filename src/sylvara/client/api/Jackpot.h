#pragma once

// One jackpot's state: a push, and the optional part of a game response.

#include "amf/DecimalAmount.h"
#include "amf/FieldCoercion.h"
#include "amf/WireRecord.h"
#include "sylvara/client/api/JackpotAction.h"

#include <QtNumeric>
#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

class JackpotBase : public WireRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(JackpotAction *action READ action WRITE setAction NOTIFY actionChanged)
    Q_PROPERTY(DecimalAmount amount READ amount WRITE setAmount NOTIFY amountChanged)
    Q_PROPERTY(QString currency READ currency WRITE setCurrency NOTIFY currencyChanged)
    Q_PROPERTY(double id READ id WRITE setId NOTIFY idChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)

public:
    explicit JackpotBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }

    JackpotAction *action() const { return m_action; }
    void setAction(JackpotAction *value)
    {
        if (sameFieldValue(m_action, value))
            return;
        m_action = value;
        emit actionChanged();
    }
    DecimalAmount amount() const { return m_amount; }
    void setAmount(const DecimalAmount &value)
    {
        if (sameFieldValue(m_amount, value))
            return;
        m_amount = value;
        emit amountChanged();
    }
    QString currency() const { return m_currency; }
    void setCurrency(const QString &value)
    {
        if (sameFieldValue(m_currency, value))
            return;
        m_currency = value;
        emit currencyChanged();
    }
    double id() const { return m_id; }
    void setId(double value)
    {
        if (sameFieldValue(m_id, value))
            return;
        m_id = value;
        emit idChanged();
    }
    QString name() const { return m_name; }
    void setName(const QString &value)
    {
        if (sameFieldValue(m_name, value))
            return;
        m_name = value;
        emit nameChanged();
    }

protected:
    // The id is NaN, not 0, for anything but a number (absent included).
    QVariant readField(const QMetaProperty &field, const QVariant &wireValue) const override
    {
        if (qstrcmp(field.name(), "id") == 0)
            return FieldCoercion::toReal(wireValue, qQNaN());
        return WireRecord::readField(field, wireValue);
    }

signals:
    void actionChanged();
    void amountChanged();
    void currencyChanged();
    void idChanged();
    void nameChanged();

private:
    JackpotAction *m_action = nullptr;
    DecimalAmount m_amount = DecimalAmount::null();
    QString m_currency;
    double m_id = qQNaN();
    QString m_name;
};

class Jackpot : public JackpotBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "sylvara.client.Jackpot")

public:
    Q_INVOKABLE explicit Jackpot(QObject *parent = nullptr)
        : JackpotBase(parent)
    {
    }
};

} // namespace sylvara::client
