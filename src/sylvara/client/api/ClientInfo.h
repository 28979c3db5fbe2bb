/*
 * Declares a record with a single text field, built from the field list in the base class and
 * named for the wire in the class below.
 */
#pragma once

// The client-information text, the argument of CLIENT_INFO.

#include "amf/RecordTable.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

#define QL_CLIENT_INFO_FIELDS(X)               \
    X(RW, QString, data, setData, {}, Typed)

class ClientInfoBase : public WireRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(ClientInfoBase, WireRecord, QL_CLIENT_INFO_FIELDS)

public:
    explicit ClientInfoBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }
};

// The alias stands here and not on the base, so isWireClass() matches this class and those derived
// from it.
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
