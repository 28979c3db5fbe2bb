#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// An event raised by an EventDispatcher: a type string (the event's type
// constant), an optional cancel flag and the payload of the subclass as
// read-only properties, so that QML listeners read them like C++ ones.
class Event : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString type READ type CONSTANT)
    Q_PROPERTY(bool cancelable READ isCancelable CONSTANT)
    Q_PROPERTY(QObject *target READ target CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Events are raised by the launcher")

public:
    explicit Event(const QString &type, bool cancelable = false, QObject *parent = nullptr);

    QString type() const { return m_type; }
    bool isCancelable() const { return m_cancelable; }
    QObject *target() const { return m_target; }

    // Cancels the event's default action, when it is cancelable.
    Q_INVOKABLE void preventDefault();
    Q_INVOKABLE bool isDefaultPrevented() const { return m_defaultPrevented; }

private:
    friend class EventDispatcher;

    QString m_type;
    bool m_cancelable = false;
    bool m_defaultPrevented = false;
    QObject *m_target = nullptr;
};
