#pragma once

// The client-information text, sent as soon as the launch channel is open.

#include "amf/WireRecord.h"
#include "core/client/api/Packet.h"

#include <QtQml/qqmlregistration.h>

namespace core::client::api {

class ClientInfoBase : public WireRecord, public Packet
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString data READ data WRITE setData NOTIFY dataChanged)

public:
    explicit ClientInfoBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }

    QString data() const { return m_data; }
    void setData(const QString &value)
    {
        if (sameFieldValue(m_data, value))
            return;
        m_data = value;
        emit dataChanged();
    }

signals:
    void dataChanged();

private:
    QString m_data;
};

class ClientInfo : public ClientInfoBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CoreClientInfo)
    Q_CLASSINFO("amfAlias", "core.client.api.ClientInfo")

public:
    Q_INVOKABLE explicit ClientInfo(QObject *parent = nullptr)
        : ClientInfoBase(parent)
    {
    }
};

} // namespace core::client::api
