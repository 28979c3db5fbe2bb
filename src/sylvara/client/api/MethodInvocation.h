#pragma once

// A request (method, argument as payload, fresh request id) or its reply (same
// id; payload the result or an InvocationError). Body: payload, method, requestId.

#include "sylvara/client/api/Message.h"
#include "sylvara/client/api/Method.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

class MethodInvocationBase : public Message
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(Method *method READ method WRITE setMethod NOTIFY methodChanged)
    Q_PROPERTY(QString requestId READ requestId WRITE setRequestId NOTIFY requestIdChanged)

public:
    explicit MethodInvocationBase(QObject *parent = nullptr)
        : Message(parent)
    {
    }

    Method *method() const { return m_method; }
    void setMethod(Method *value)
    {
        if (sameFieldValue(m_method, value))
            return;
        m_method = value;
        emit methodChanged();
    }
    QString requestId() const { return m_requestId; }
    void setRequestId(const QString &value)
    {
        if (sameFieldValue(m_requestId, value))
            return;
        m_requestId = value;
        emit requestIdChanged();
    }

signals:
    void methodChanged();
    void requestIdChanged();

private:
    Method *m_method = nullptr;
    QString m_requestId;
};

class MethodInvocation : public MethodInvocationBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "sylvara.client.MethodInvocation")

public:
    Q_INVOKABLE explicit MethodInvocation(QObject *parent = nullptr)
        : MethodInvocationBase(parent)
    {
    }
};

} // namespace sylvara::client
