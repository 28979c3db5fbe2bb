#pragma once

// An error report from the launch service.

#include "amf/WireRecord.h"
#include "core/client/api/Packet.h"

#include <QtQml/qqmlregistration.h>

namespace core::client::api {

class FaultBase : public WireRecord, public Packet
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    explicit FaultBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }

    QString code() const { return m_code; }
    QString message() const { return m_message; }

signals:
    void codeChanged();
    void messageChanged();

protected:
    // Read-only fields: only the wire sets them.
    void storeField(const QMetaProperty &field, const QVariant &value) override
    {
        if (qstrcmp(field.name(), "code") == 0) {
            m_code = value.value<QString>();
            emit codeChanged();
        } else if (qstrcmp(field.name(), "message") == 0) {
            m_message = value.value<QString>();
            emit messageChanged();
        } else {
            WireRecord::storeField(field, value); // a subclass's own fields
        }
    }

private:
    QString m_code;
    QString m_message;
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
