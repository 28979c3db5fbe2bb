#pragma once

#include "platform/EventDispatcher.h"

#include <QColor>
#include <QJSValue>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Base of the skinned controls. A skin is a QML component created with the
// control as its "hostComponent". It declares its skin parts as object
// properties of its root item, named as the parts
// (`readonly property Item mbTitleLabel: titleLabel`); the control reads them
// into partAdded() and follows their change signals, so a part the skin makes
// or drops later reaches partAdded()/partRemoved() as well. A skin that lacks
// a required part is reported. Property and display changes are invalidated and
// committed in one validation pass before the next frame (or at once with
// validateNow()); the skin's state follows currentSkinState(). A control that
// attachesSkinWhenShown() and is hidden when complete makes its skin when it
// first becomes visible or when anyone asks for the skin or one of its parts.
class SkinnableComponent : public QQuickItem
{
    Q_OBJECT
    Q_PROPERTY(QQmlComponent *skinClass READ skinClass WRITE setSkinClass NOTIFY skinClassChanged)
    Q_PROPERTY(QQuickItem *skin READ skin NOTIFY skinChanged)
    Q_PROPERTY(QVariantMap styles READ styles WRITE setStyles NOTIFY stylesChanged)
    Q_PROPERTY(bool includeInLayout READ includeInLayout WRITE setIncludeInLayout NOTIFY includeInLayoutChanged)
    Q_PROPERTY(QString skinState READ skinState NOTIFY skinStateChanged)
    QML_ELEMENT
    QML_UNCREATABLE("A base of the skinned controls")

public:
    explicit SkinnableComponent(QQuickItem *parent = nullptr);
    ~SkinnableComponent() override;

    QQmlComponent *skinClass() const { return m_skinClass; }
    void setSkinClass(QQmlComponent *component);
    QQuickItem *skin() const;

    // Styles set on this instance. A style that is not there reads as invalid.
    QVariantMap styles() const { return m_styles; }
    void setStyles(const QVariantMap &styles);
    Q_INVOKABLE QVariant getStyle(const QString &name) const { return m_styles.value(name); }
    Q_INVOKABLE void setStyle(const QString &name, const QVariant &value);
    // The style when it holds a finite number, else fallback.
    Q_INVOKABLE qreal styleNumber(const QString &name, qreal fallback) const;
    // A style read as a flag: unset is false.
    bool styleFlag(const QString &name) const;

    bool includeInLayout() const { return m_includeInLayout; }
    void setIncludeInLayout(bool on);

    QString skinState() const { return m_skinState; }

    // The control's typed events ("close", "effectEnd", "propertyChange"),
    // raised through a dispatcher it owns with the control as their target,
    // so script listeners hear them like any other event.
    EventDispatcher *events() const { return m_events; }
    Q_INVOKABLE void addEventListener(const QString &type, const QJSValue &listener, int priority = 0);
    Q_INVOKABLE void removeEventListener(const QString &type, const QJSValue &listener);
    Q_INVOKABLE bool hasEventListener(const QString &type) const;

    // Shifts colour by the chromeColor style, so the reference grey 0xCCCCCC
    // shows as chromeColor itself and other shades keep their distance from it.
    Q_INVOKABLE QColor tint(const QColor &color) const;
    static QColor tinted(const QColor &color, const QVariant &chrome);

    Q_INVOKABLE QObject *skinPart(const QString &name) const;
    // Whether the skin is still to be made (a hidden control nobody asked for it).
    bool isSkinDeferred() const { return m_skinDeferred; }

    Q_INVOKABLE void invalidateProperties();
    Q_INVOKABLE void invalidateDisplayList();
    Q_INVOKABLE void invalidateSkinState();
    // Runs the pending validation now: properties, skin state, display.
    Q_INVOKABLE void validateNow();

Q_SIGNALS:
    void skinClassChanged();
    void skinChanged();
    void stylesChanged();
    void includeInLayoutChanged();
    void skinStateChanged();
    // Raised after a display update, so skins can redraw what they compute.
    void displayUpdated();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

    virtual QStringList skinPartNames() const { return {}; }
    virtual QStringList requiredSkinParts() const { return {}; }
    virtual void partAdded(const QString &name, QObject *part);
    virtual void partRemoved(const QString &name, QObject *part);
    virtual void commitProperties() {}
    virtual void updateDisplayList() {}
    virtual QString currentSkinState() const;
    // The skin used when none was set on the instance.
    virtual QUrl defaultSkinUrl() const { return {}; }
    // After the skin exists and its parts were handed over (once per skin).
    virtual void skinAttached() {}
    // A control whose partAdded() hands over everything set before its skin
    // came, and whose size does not come from its skin, may wait to be shown.
    virtual bool attachesSkinWhenShown() const { return false; }
    // A part of the skin as it is now, without making a deferred skin: for
    // pushing a value that partAdded() hands over anyway.
    QObject *attachedPart(const QString &name) const { return m_parts.value(name); }

    bool isComplete() const { return m_complete; }
    bool dispatchEvent(Event &event) { return m_events->dispatchEvent(event); }
    static QUrl controlsQml(const QString &file);

private:
    void attachSkin(bool notify = true);
    // Makes a deferred skin now; no skinChanged, as no reader saw the control without it.
    void attachDeferredSkin() const;
    void detachSkin(bool notify = true);
    void scheduleValidation();
    // Hands over the parts the skin declares now, and takes back those it dropped.
    void syncParts();
    static QObject *declaredPart(const QObject *skin, const QString &name);

    EventDispatcher *m_events = nullptr;
    QPointer<QQmlComponent> m_skinClass;
    // Keeps a skin class the script engine owns (Qt.createComponent) from its
    // garbage collector until a deferred skin is made from it.
    QJSValue m_skinClassHold;
    QPointer<QQmlComponent> m_defaultSkin;
    QPointer<QQuickItem> m_skin;
    QHash<QString, QPointer<QObject>> m_parts;
    QVariantMap m_styles;
    QString m_skinState;
    bool m_includeInLayout = true;
    bool m_complete = false;
    bool m_skinDeferred = false;
    bool m_invalidProperties = false;
    bool m_invalidDisplay = false;
    bool m_invalidSkinState = false;
    bool m_validationQueued = false;
    bool m_validating = false;
};
