/*
 * Declares a record of two strings, content and type, expanded from a table into the base class;
 * the derived class registers it for QML and carries the AMF alias.
 */
#pragma once

// The launch service announces a launch: content is the URL to negotiate with.

#include "amf/RecordTable.h"
#include "core/client/api/Packet.h"

#include <QtQml/qqmlregistration.h>

namespace core::client::api {

#define QL_LAUNCH_FIELDS(X)                        \
    X(RW, QString, content, setContent, {}, Typed) \
    X(RW, QString, type, setType, {}, Typed)

// WireRecord comes first because moc expects the QObject base in that place.
class LaunchBase : public WireRecord, public Packet
{
    Q_OBJECT
    QML_ANONYMOUS
    QL_RECORD_FIELDS(LaunchBase, WireRecord, QL_LAUNCH_FIELDS)

public:
    explicit LaunchBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }
};

class Launch : public LaunchBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "core.client.api.Launch")

public:
    Q_INVOKABLE explicit Launch(QObject *parent = nullptr)
        : LaunchBase(parent)
    {
    }
};

} // namespace core::client::api
