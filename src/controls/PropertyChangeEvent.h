/*
 * Carries a property's name with its value before and after a change. QVariant lets one event
 * class serve properties of differing types.
 */
#pragma once

#include "platform/Event.h"

#include <QVariant>

// "propertyChange": an observable property of a control changed.
class PropertyChangeEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(QString property READ property CONSTANT)
    Q_PROPERTY(QVariant oldValue READ oldValue CONSTANT)
    Q_PROPERTY(QVariant newValue READ newValue CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Raised by the controls")

public:
    static inline const QString PROPERTY_CHANGE = QStringLiteral("propertyChange");

    // Name and values are stored as copies, so the event stays valid after the caller's variables
    // are gone; a pointer inside a QVariant is still just a pointer.
    PropertyChangeEvent(const QString &property, const QVariant &oldValue, const QVariant &newValue,
                        QObject *parent = nullptr)
        : Event(PROPERTY_CHANGE, false, parent)
        , m_property(property)
        , m_oldValue(oldValue)
        , m_newValue(newValue)
    {
    }

    QString property() const { return m_property; }
    QVariant oldValue() const { return m_oldValue; }
    QVariant newValue() const { return m_newValue; }

private:
    QString m_property;
    QVariant m_oldValue;
    QVariant m_newValue;
};
