#pragma once

// Asks the launch service for the balances of the listed kinds: types is a
// plain list of BalanceType constants.

#include "amf/WireRecord.h"
#include "core/client/api/BalanceType.h"
#include "core/client/api/Packet.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace core::client::api {

class BalanceRequestBase : public WireRecord, public Packet
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariantList types READ types WRITE setTypes NOTIFY typesChanged)

public:
    explicit BalanceRequestBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }

    QVariantList types() const { return m_types; }
    void setTypes(const QVariantList &value)
    {
        m_types = value;
        emit typesChanged();
    }

signals:
    void typesChanged();

private:
    QVariantList m_types;
};

class BalanceRequest : public BalanceRequestBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "core.client.api.BalanceRequest")

public:
    Q_INVOKABLE explicit BalanceRequest(QObject *parent = nullptr)
        : BalanceRequestBase(parent)
    {
    }
};

} // namespace core::client::api
