#pragma once

#include "platform/Event.h"

// The commands a menu bar raises on its application object, and the
// launcher's balance answer. Type texts are the bar's own and stay as they
// are, "balanceRespose" included: bars already listen for that spelling.
class BarEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(bool bubbles READ bubbles CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Made with BarEvents.create()")

public:
    static inline const QString CREDITS_DISPLAY_MODE = QStringLiteral("creditsDisplayMode");
    static inline const QString FULLSCREEN = QStringLiteral("fullscreen");
    static inline const QString STRETCH = QStringLiteral("stretch");
    static inline const QString MUTE = QStringLiteral("mute");
    static inline const QString KEYBOARD = QStringLiteral("keyboard");
    static inline const QString CLOSE = QStringLiteral("close");
    static inline const QString BAR_SHOW_HIDE = QStringLiteral("barShowHide");
    static inline const QString BALANCE = QStringLiteral("balance");
    static inline const QString BALANCE_RESPONSE = QStringLiteral("balanceRespose");

    explicit BarEvent(const QString &type, bool bubbles = false, bool cancelable = false, QObject *parent = nullptr);

    bool bubbles() const { return m_bubbles; }
    // A copy with the same type, bubbles and cancelable.
    Q_INVOKABLE virtual BarEvent *clone() const;

private:
    bool m_bubbles = false;
};
