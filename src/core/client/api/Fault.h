/*
 * Declares an error record with two texts, a code and a message, expanded from a table into the
 * base; the derived class adds the AMF alias and QML registration.
 */
#pragma once

// An error report from the launch service.

#include "amf/RecordTable.h"
#include "core/client/api/Packet.h"

#include <QtQml/qqmlregistration.h>

namespace core::client::api {

// Both rows are marked RO but still name a setter.
#define QL_FAULT_FIELDS(X)                         \
    X(RO, QString, code, setCode, {}, Typed)       \
    X(RO, QString, message, setMessage, {}, Typed)

class FaultBase : public WireRecord, public Packet
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(FaultBase, WireRecord, QL_FAULT_FIELDS)

public:
    explicit FaultBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }
};

class Fault : public FaultBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "core.client.api.Fault")

public:
    Q_INVOKABLE explicit Fault(QObject *parent = nullptr)
        : FaultBase(parent)
    {
    }
};

} // namespace core::client::api
