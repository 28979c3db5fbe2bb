#pragma once

#include "platform/Event.h"

#include <QVariant>

// The three outcomes of a game resource load.
class GameResourceLoaderEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(QVariant extra READ extra CONSTANT)

public:
    static inline const QString LOAD_XML_COMPLETED = QStringLiteral("loadXMLCompleted");
    static inline const QString LOAD_COMPLETED = QStringLiteral("loadCompleted");
    static inline const QString LOAD_FAILED = QStringLiteral("loadFailed");

    explicit GameResourceLoaderEvent(const QString &type, const QVariant &extra = {}, bool cancelable = false,
                                     QObject *parent = nullptr)
        : Event(type, cancelable, parent)
        , m_extra(extra)
    {
    }

    // For "loadFailed": the ErrorEvent (or decrypt fault) that ended the load.
    QVariant extra() const { return m_extra; }

private:
    QVariant m_extra;
};
