#pragma once

// The payload of a reply whose call failed on the server.

#include "amf/WireRecord.h"

#include <QtQml/qqmlregistration.h>

namespace sylvara::client {

class InvocationErrorBase : public WireRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)

public:
    explicit InvocationErrorBase(QObject *parent = nullptr)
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
