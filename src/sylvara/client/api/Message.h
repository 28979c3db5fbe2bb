#pragma once

// A game-server push: a message whose payload is a Balance, Jackpot or Payment.
// MethodInvocation extends it with the method and the request id.

#include "amf/RecordTable.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

#define QL_MESSAGE_FIELDS(X)                         \
    X(RW, QVariant, payload, setPayload, {}, Typed)

class MessageBase : public WireRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(MessageBase, WireRecord, QL_MESSAGE_FIELDS)

public:
    explicit MessageBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }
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
