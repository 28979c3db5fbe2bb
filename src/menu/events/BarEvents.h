#pragma once

#include "BarEvent.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Lets a bar written in QML make its command events and read the type texts:
// BarEvents.create(BarEvents.CLOSE) hands an event to dispatchEvent().
class BarEvents : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString CREDITS_DISPLAY_MODE READ creditsDisplayMode CONSTANT)
    Q_PROPERTY(QString FULLSCREEN READ fullscreen CONSTANT)
    Q_PROPERTY(QString STRETCH READ stretch CONSTANT)
    Q_PROPERTY(QString MUTE READ mute CONSTANT)
    Q_PROPERTY(QString KEYBOARD READ keyboard CONSTANT)
    Q_PROPERTY(QString CLOSE READ close CONSTANT)
    Q_PROPERTY(QString BAR_SHOW_HIDE READ barShowHide CONSTANT)
    Q_PROPERTY(QString BALANCE READ balance CONSTANT)
    Q_PROPERTY(QString BALANCE_RESPONSE READ balanceResponse CONSTANT)

public:
    using QObject::QObject;

    // The event is freed on the next turn of the loop: dispatch it at once.
    Q_INVOKABLE BarEvent *create(const QString &type, bool bubbles = false, bool cancelable = false) const;

    QString creditsDisplayMode() const { return BarEvent::CREDITS_DISPLAY_MODE; }
    QString fullscreen() const { return BarEvent::FULLSCREEN; }
    QString stretch() const { return BarEvent::STRETCH; }
    QString mute() const { return BarEvent::MUTE; }
    QString keyboard() const { return BarEvent::KEYBOARD; }
    QString close() const { return BarEvent::CLOSE; }
    QString barShowHide() const { return BarEvent::BAR_SHOW_HIDE; }
    QString balance() const { return BarEvent::BALANCE; }
    QString balanceResponse() const { return BarEvent::BALANCE_RESPONSE; }
};
