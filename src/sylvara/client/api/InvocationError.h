/*
 * Declares the record that turns a reply into a fault: receive() looks for its alias on the
 * payload and calls the fault callback instead of success.
 */
#pragma once

// The payload of a reply whose call failed on the server.

#include "amf/RecordTable.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

// receive() reads both fields by these names; under another name, property() would give an invalid
// value and the fault an empty text.
#define QL_INVOCATION_ERROR_FIELDS(X)                \
    X(RO, QString, code, setCode, {}, Typed)        \
    X(RO, QString, message, setMessage, {}, Typed)

class InvocationErrorBase : public WireRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(InvocationErrorBase, WireRecord, QL_INVOCATION_ERROR_FIELDS)

public:
    explicit InvocationErrorBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }
};

class InvocationError : public InvocationErrorBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "sylvara.client.InvocationError")

public:
    Q_INVOKABLE explicit InvocationError(QObject *parent = nullptr)
        : InvocationErrorBase(parent)
    {
    }
};

} // namespace sylvara::client
