#pragma once

#include "SkinnableComponent.h"

#include <QQmlListProperty>

// The launcher's message window: a title, a content element, a footer and a
// close area. hide() raises close() once per hiding; children declared inside
// the window go to the skin's contentGroup.
class WindowPanel : public SkinnableComponent
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QQuickItem *content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QQuickItem *footer READ footer WRITE setFooter NOTIFY footerChanged)
    Q_PROPERTY(QString closeToolTip READ closeToolTip WRITE setCloseToolTip NOTIFY closeToolTipChanged)
    Q_PROPERTY(QQmlListProperty<QObject> mxmlContent READ mxmlContent)
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)
    Q_CLASSINFO("DefaultProperty", "mxmlContent")
    QML_ELEMENT

public:
    static inline const QString CLOSE = QStringLiteral("close");

    explicit WindowPanel(QQuickItem *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QQuickItem *content() const { return m_content; }
    void setContent(QQuickItem *content);
    QQuickItem *footer() const { return m_footer; }
    void setFooter(QQuickItem *footer);
    QString closeToolTip() const { return m_closeToolTip; }
    void setCloseToolTip(const QString &tip);
    QQmlListProperty<QObject> mxmlContent();
    bool isShown() const { return m_shown; }

    Q_INVOKABLE void show();
    Q_INVOKABLE void hide();

Q_SIGNALS:
    void titleChanged();
    void contentChanged();
    void footerChanged();
    void closeToolTipChanged();
    void shownChanged();
    // The window was hidden (also raised as the "close" event).
    void close();

protected:
    QStringList skinPartNames() const override;
    void partAdded(const QString &name, QObject *part) override;
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QUrl defaultSkinUrl() const override { return controlsQml(QStringLiteral("WindowPanelSkin.qml")); }
    // The launcher keeps several hidden at start; partAdded() hands them their title and content.
    bool attachesSkinWhenShown() const override { return true; }

private:
    void swap(const QString &group, QQuickItem *previous, QQuickItem *next);
    void setShown(bool shown);
    static void appendContent(QQmlListProperty<QObject> *list, QObject *object);
    static qsizetype contentCount(QQmlListProperty<QObject> *list);
    static QObject *contentAt(QQmlListProperty<QObject> *list, qsizetype index);

    QString m_title;
    QPointer<QQuickItem> m_content;
    QPointer<QQuickItem> m_footer;
    QString m_closeToolTip;
    QList<QPointer<QObject>> m_mxmlContent;
    bool m_shown = true;
    // The window's own visible flag as far as it can be seen: effective
    // visibility equals it whenever the parent is visible (or absent).
    bool m_ownVisible = true;
};
