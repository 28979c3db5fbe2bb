#pragma once

// A slot game's bet in credits: the denomination (from Betting_Parameters), the
// credits per line, the extra credits and the number of lines.

#include "amf/RecordTable.h"
#include "logic/api/Betting_Parameters.h"

#include <QtQml/qqmlregistration.h>

#define QL_SLOT_BETTING_PARAMETERS_FIELDS(X)                \
    X(RW, qint32, bet_per_line, setBet_per_line, 0, Typed)  \
    X(RW, double, extra_bet, setExtra_bet, 0.0, Typed)      \
    X(RW, qint32, num_of_lines, setNum_of_lines, 0, Typed)

class Slot_Betting_ParametersBase : public Betting_Parameters
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(Slot_Betting_ParametersBase, Betting_Parameters, QL_SLOT_BETTING_PARAMETERS_FIELDS)

public:
    explicit Slot_Betting_ParametersBase(QObject *parent = nullptr)
        : Betting_Parameters(parent)
    {
    }
};

class Slot_Betting_Parameters : public Slot_Betting_ParametersBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.slot.Slot_Betting_Parameters")

public:
    Q_INVOKABLE explicit Slot_Betting_Parameters(QObject *parent = nullptr)
        : Slot_Betting_ParametersBase(parent)
    {
    }
    // The argument order differs from the wire order; the extra bet argument
    // is whole (a fractional extra bet is set through the property).
    Slot_Betting_Parameters(qint32 bet_per_line, qint32 num_of_lines, const DecimalAmount &denom = DecimalAmount::null(),
                            qint32 extra_bet = 0, QObject *parent = nullptr);

    // denom x (bet_per_line x num_of_lines + extra_bet), the credits counted in
    // 64-bit floating arithmetic and multiplied exactly. RecordError without a
    // denomination, or when the credits are NaN or infinite.
    DecimalAmount totalBet() const override;
};
