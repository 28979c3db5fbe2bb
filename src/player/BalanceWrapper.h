#pragma once

#include "amf/DecimalAmount.h"
#include "amf/Externalizable.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What the game receives for a started or ended round: the balance after
// the call, the round's history item and the jackpot that came with it.
// Never sent, hence no alias.
class BalanceWrapper : public QObject, public Externalizable
{
    Q_OBJECT
    Q_PROPERTY(DecimalAmount balance MEMBER balance)
    Q_PROPERTY(QVariant data MEMBER data)
    Q_PROPERTY(QVariant jackpotMessage MEMBER jackpotMessage)
    QML_ELEMENT

public:
    explicit BalanceWrapper(QObject *parent = nullptr) : QObject(parent) {}

    DecimalAmount balance;
    QVariant data;
    QVariant jackpotMessage;

    void writeExternal(Amf3Output &output) const override;
    void readExternal(Amf3Input &input) override;
};
