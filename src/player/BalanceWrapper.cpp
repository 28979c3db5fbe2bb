/*
 * Writes and reads three fields by position alone, so both methods must keep the same order.
 */
#include "BalanceWrapper.h"

void BalanceWrapper::writeExternal(Amf3Output &output) const
{
    output.writeObject(QVariant::fromValue(balance));
    output.writeObject(data);
    output.writeObject(jackpotMessage);
}

void BalanceWrapper::readExternal(Amf3Input &input)
{
    const QVariant amount = input.readObject();
    // Any other type becomes a null amount, with no conversion tried.
    balance = amount.metaType() == QMetaType::fromType<DecimalAmount>() ? amount.value<DecimalAmount>()
                                                                    : DecimalAmount::null();
    data = input.readObject();
    jackpotMessage = input.readObject();
}
