#pragma once

// A slot game's bet in credits: the denomination (from Betting_Parameters), the
// credits per line, the extra credits and the number of lines.

#include "logic/api/Betting_Parameters.h"

#include <QtQml/qqmlregistration.h>

class Slot_Betting_ParametersBase : public Betting_Parameters
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qint32 bet_per_line READ bet_per_line WRITE setBet_per_line NOTIFY bet_per_lineChanged)
    Q_PROPERTY(double extra_bet READ extra_bet WRITE setExtra_bet NOTIFY extra_betChanged)
    Q_PROPERTY(qint32 num_of_lines READ num_of_lines WRITE setNum_of_lines NOTIFY num_of_linesChanged)

public:
    explicit Slot_Betting_ParametersBase(QObject *parent = nullptr)
        : Betting_Parameters(parent)
    {
    }

    qint32 bet_per_line() const { return m_bet_per_line; }
    void setBet_per_line(qint32 value)
    {
        if (sameFieldValue(m_bet_per_line, value))
            return;
        m_bet_per_line = value;
        emit bet_per_lineChanged();
    }
    double extra_bet() const { return m_extra_bet; }
    void setExtra_bet(double value)
    {
        if (sameFieldValue(m_extra_bet, value))
            return;
        m_extra_bet = value;
        emit extra_betChanged();
    }
    qint32 num_of_lines() const { return m_num_of_lines; }
    void setNum_of_lines(qint32 value)
    {
        if (sameFieldValue(m_num_of_lines, value))
            return;
        m_num_of_lines = value;
        emit num_of_linesChanged();
    }

signals:
    void bet_per_lineChanged();
    void extra_betChanged();
    void num_of_linesChanged();

private:
    qint32 m_bet_per_line = 0;
    double m_extra_bet = 0.0;
    qint32 m_num_of_lines = 0;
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
