/*
 * Declares a record with a single text field, expanded from a table into the base class; the
 * derived class carries the AMF alias and the QML name.
 */
#pragma once

// The client-information text, sent as soon as the launch channel is open.

#include "amf/RecordTable.h"
#include "core/client/api/Packet.h"

#include <QtQml/qqmlregistration.h>

namespace core::client::api {

#define QL_CORE_CLIENT_INFO_FIELDS(X)        \
    X(RW, QString, data, setData, {}, Typed)

class ClientInfoBase : public WireRecord, public Packet
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(ClientInfoBase, WireRecord, QL_CORE_CLIENT_INFO_FIELDS)

public:
    explicit ClientInfoBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }
};

class ClientInfo : public ClientInfoBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CoreClientInfo)
    Q_CLASSINFO("amfAlias", "core.client.api.ClientInfo")

public:
    // Invokable so that the record can be created through its meta-object.
    Q_INVOKABLE explicit ClientInfo(QObject *parent = nullptr)
        : ClientInfoBase(parent)
    {
    }
};

} // namespace core::client::api
