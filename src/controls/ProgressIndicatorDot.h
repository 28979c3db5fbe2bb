#pragma once

#include "SkinnableComponent.h"

class SchedulerTimer;

// One dot of the progress indicator: "normal" or "highlighted". Each change
// plays the skin's transition for effectDuration ms and then raises
// effectEnd(); the end is timed by the Scheduler so that the stepping it
// drives runs the same on virtual time.
class ProgressIndicatorDot : public SkinnableComponent
{
    Q_OBJECT
    Q_PROPERTY(bool isHighlighted READ isHighlighted NOTIFY dotStateChanged)
    Q_PROPERTY(bool isNormal READ isNormal NOTIFY dotStateChanged)
    Q_PROPERTY(QString dotState READ dotState NOTIFY dotStateChanged)
    Q_PROPERTY(int effectDuration READ effectDuration NOTIFY stylesChanged)
    QML_ELEMENT

public:
    static inline const QString NORMAL_STATE = QStringLiteral("normal");
    static inline const QString HIGHLIGHTED_STATE = QStringLiteral("highlighted");
    static inline const QString EFFECT_END = QStringLiteral("effectEnd");
    static constexpr int DefaultEffectDuration = 200;

    explicit ProgressIndicatorDot(QQuickItem *parent = nullptr);

    bool isHighlighted() const { return m_state == HIGHLIGHTED_STATE; }
    bool isNormal() const { return m_state == NORMAL_STATE; }
    QString dotState() const { return m_state; }
    int effectDuration() const;

    Q_INVOKABLE void highlight();
    Q_INVOKABLE void normal();
    Q_INVOKABLE void switchState();

Q_SIGNALS:
    void dotStateChanged();
    void effectEnd(ProgressIndicatorDot *target);

protected:
    QString currentSkinState() const override { return m_state; }
    QUrl defaultSkinUrl() const override { return controlsQml(QStringLiteral("ProgressIndicatorDotSkin.qml")); }

private:
    void enter(const QString &state);

    QString m_state = NORMAL_STATE;
    SchedulerTimer *m_effect = nullptr;
};
