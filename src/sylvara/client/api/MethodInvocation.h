#pragma once

// A request (method, argument as payload, fresh request id) or its reply (same
// id; payload the result or an InvocationError). Body: payload, method, requestId.

#include "amf/RecordTable.h"
#include "sylvara/client/api/Message.h"
#include "sylvara/client/api/Method.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

#define QL_METHOD_INVOCATION_FIELDS(X)                   \
    X(RW, Method *, method, setMethod, nullptr, Typed)  \
    X(RW, QString, requestId, setRequestId, {}, Typed)

class MethodInvocationBase : public Message
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(MethodInvocationBase, Message, QL_METHOD_INVOCATION_FIELDS)

public:
    explicit MethodInvocationBase(QObject *parent = nullptr)
        : Message(parent)
    {
    }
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
