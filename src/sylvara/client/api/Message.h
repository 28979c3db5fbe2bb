#pragma once

// A game-server push: a message whose payload is a Balance, Jackpot or Payment.
// MethodInvocation extends it with the method and the request id.

#include "amf/WireRecord.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

class MessageBase : public WireRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariant payload READ payload WRITE setPayload NOTIFY payloadChanged)

public:
    explicit MessageBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }

    QVariant payload() const { return m_payload; }
    void setPayload(const QVariant &value)
    {
        if (sameFieldValue(m_payload, value))
            return;
        m_payload = value;
        emit payloadChanged();
    }

signals:
    void payloadChanged();

private:
    QVariant m_payload;
};

class Message : public MessageBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "sylvara.client.Message")

public:
    Q_INVOKABLE explicit Message(QObject *parent = nullptr)
        : MessageBase(parent)
    {
    }
};

} // namespace sylvara::client
