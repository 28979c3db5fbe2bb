#pragma once

// The launch service announces a launch: content is the URL to negotiate with.

#include "amf/WireRecord.h"
#include "core/client/api/Packet.h"

#include <QtQml/qqmlregistration.h>

namespace core::client::api {

class LaunchBase : public WireRecord, public Packet
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)

public:
    explicit LaunchBase(QObject *parent = nullptr)
        : WireRecord(parent)
    {
    }

    QString content() const { return m_content; }
    void setContent(const QString &value)
    {
        if (sameFieldValue(m_content, value))
            return;
        m_content = value;
        emit contentChanged();
    }
    QString type() const { return m_type; }
    void setType(const QString &value)
    {
        if (sameFieldValue(m_type, value))
            return;
        m_type = value;
        emit typeChanged();
    }

signals:
    void contentChanged();
    void typeChanged();

private:
    QString m_content;
    QString m_type;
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
