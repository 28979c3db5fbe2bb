#pragma once

// The bet of one round: the denomination, the money value of one credit.
// Games send a subclass that knows its total stake (Slot_Betting_Parameters).

#include "amf/DecimalAmount.h"
#include "logic/api/DecimalFieldScript.h"
#include "logic/api/GameLogicRecord.h"

#include <QtQml/qqmlregistration.h>

class Betting_ParametersBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(DecimalAmount denom READ denom WRITE setDenom NOTIFY denomChanged)

public:
    explicit Betting_ParametersBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }

    DecimalAmount denom() const { return m_denom; }
    void setDenom(const DecimalAmount &value)
    {
        if (sameFieldValue(m_denom, value))
            return;
        m_denom = value;
        emit denomChanged();
    }

signals:
    void denomChanged();

private:
    DecimalAmount m_denom = DecimalAmount::null();
};

class Betting_Parameters : public Betting_ParametersBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_EXTENDED(Betting_ParametersScript)
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.Betting_Parameters")

    Q_CLASSINFO("computedMembers", "totalBet")
    Q_PROPERTY(DecimalAmount totalBet READ scriptTotalBet STORED false)

public:
    Q_INVOKABLE explicit Betting_Parameters(QObject *parent = nullptr)
        : Betting_ParametersBase(parent)
    {
    }

    // The round's total stake. A bare Betting_Parameters has none: RecordError
    // "Should be overridden".
    virtual DecimalAmount totalBet() const;

private:
    DecimalAmount scriptTotalBet() const;
};
