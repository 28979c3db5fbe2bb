#pragma once

// Asks the launch service for the balances of the listed kinds: types is a
// plain list of BalanceType constants. The field keeps what was decoded (an
// absent list stays null, an array with named members keeps them); types()
// gives its dense elements to C++.

#include "amf/AmfValues.h"
#include "amf/WireRecord.h"
#include "core/client/api/BalanceType.h"
#include "core/client/api/Packet.h"

#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace core::client::api {

class BalanceRequestBase : public WireRecord, public Packet
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariant types READ typesValue WRITE setTypesValue NOTIFY typesChanged)

public:
    explicit BalanceRequestBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }

    QVariantList types() const
    {
        if (m_types.metaType() == QMetaType::fromType<AmfMixedArray>())
            return m_types.value<AmfMixedArray>().dense;
        return m_types.toList();
    }
    void setTypes(const QVariantList &value) { setTypesValue(value); }

    QVariant typesValue() const { return m_types; }
    void setTypesValue(const QVariant &value)
    {
        if (value == m_types && value.metaType() == m_types.metaType())
            return;
        m_types = value;
        Q_EMIT typesChanged();
    }

Q_SIGNALS:
    void typesChanged();

private:
    QVariant m_types;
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
