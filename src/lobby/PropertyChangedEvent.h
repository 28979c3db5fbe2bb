/*
 * Carries the key of a changed setting to listeners, but not its value, so a listener reads the
 * new value from the settings itself.
 */
#pragma once

#include "platform/Event.h"

// Raised by GameConfig for every notified change, with the changed key.
class PropertyChangedEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(QString propertyName READ propertyName WRITE setPropertyName)
    QML_ELEMENT
    QML_UNCREATABLE("Raised by GameConfig")

public:
    static inline const QString PROPERTY_CHANGED = QStringLiteral("propertyChanged");

    explicit PropertyChangedEvent(const QString &type, const QString &propertyName,
                                  bool cancelable = false, QObject *parent = nullptr)
        : Event(type, cancelable, parent), m_propertyName(propertyName) {}

    QString propertyName() const { return m_propertyName; }
    // Changes only this event object; the setting it names is not touched.
    void setPropertyName(const QString &name) { m_propertyName = name; }

private:
    QString m_propertyName;
};
