#pragma once

// The client-information text, the argument of CLIENT_INFO.

#include "amf/WireRecord.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

class ClientInfoBase : public WireRecord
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
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "sylvara.client.ClientInfo")

public:
    Q_INVOKABLE explicit ClientInfo(QObject *parent = nullptr)
        : ClientInfoBase(parent)
    {
    }
};

} // namespace sylvara::client
