/*
 * Declares the indicator's QML properties and the hooks it overrides to place its dots in the
 * skin. The setters are usable before completion, as m_childrenCreated tells them whether dots
 * exist that must be rebuilt.
 */
#pragma once

#include "SkinnableComponent.h"

class ProgressIndicatorDot;

// A row of dots through which one highlight runs while isActive: each dot's
// transition end lights the next dot and lets the lit one fade.
class ProgressIndicator : public SkinnableComponent
{
    Q_OBJECT
    Q_PROPERTY(int dotsNumber READ dotsNumber WRITE setDotsNumber NOTIFY dotsNumberChanged)
    Q_PROPERTY(bool isActive READ isActive WRITE setIsActive NOTIFY isActiveChanged)
    Q_PROPERTY(QList<QObject *> dots READ dotObjects NOTIFY dotsChanged)
    QML_ELEMENT

public:
    // Fallbacks for the styles "dotCornerRadius", "dotSize", "gap" and "effectDuration", used when
    // a style is unset or not a finite number.
    static constexpr qreal defaultDotCornerRadius = 2;
    static constexpr qreal defaultDotSize = 15;
    static constexpr qreal defaultGap = 5;
    static constexpr int defaultEffectDuration = 200;

    explicit ProgressIndicator(QQuickItem *parent = nullptr);
    ~ProgressIndicator() override;

    int dotsNumber() const { return m_dotsNumber; }
    void setDotsNumber(int count);
    bool isActive() const { return m_active; }
    void setIsActive(bool active);
    QList<ProgressIndicatorDot *> dots() const { return m_dots; }
    // The same dots as plain QObject pointers, the element type of the QML property.
    QList<QObject *> dotObjects() const;

Q_SIGNALS:
    void dotsNumberChanged();
    void isActiveChanged();
    void dotsChanged();

protected:
    QStringList skinPartNames() const override { return {QStringLiteral("contentGroup")}; }
    void partAdded(const QString &name, QObject *part) override;
    void componentComplete() override;
    void commitProperties() override;
    QUrl defaultSkinUrl() const override { return controlsQml(QStringLiteral("ProgressIndicatorSkin.qml")); }

private:
    void createDots();
    void removeDots();
    void applyDotProperties();
    void onEffectEnd(ProgressIndicatorDot *dot);
    QQuickItem *contentGroup() const;

    // In display order; the dots are also QObject children of this control.
    QList<ProgressIndicatorDot *> m_dots;
    // At least 1, and the list's size once createDots() has finished.
    int m_dotsNumber = 5;
    bool m_active = false;
    bool m_childrenCreated = false;
};
