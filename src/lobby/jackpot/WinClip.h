#pragma once

#include "amf/DecimalAmount.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>

class MovieEngine;
class MovieLoader;
class ResourceManager;

// The jackpot win clip over the game: loads the movie, fills its named parts
// ("_jackpotAmountText", optionally "_jackpotNameText", and "_closeButton"
// with its label), scales it to the host, and closes on the button or on
// Enter, Space or Escape. finished() comes once per show, also when the clip
// cannot be used (not loaded, no parts, no stage), so the game always gets
// its held result.
class WinClip : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool showing READ isShowing NOTIFY showingChanged)

public:
    explicit WinClip(MovieEngine *engine, QObject *parent = nullptr);
    ~WinClip() override;

    // Where the clip is placed, and the size it scales into.
    void setGroup(QQuickItem *group) { m_group = group; }
    void setResources(const ResourceManager *resources) { m_resources = resources; }

    // The profile's clip path; on iOS a non-empty path gets "ios-" before its last segment.
    static QString clipPath(const QString &path, bool ios);
    // The fallback text when the clip has no name field; both values escaped.
    static QString fallbackMarkup(const QString &name, const QString &formattedAmount);

    void show(const QUrl &url, const QString &name, const DecimalAmount &amount, const QString &currency);
    bool isActive() const { return m_loader != nullptr; }
    // True from the clip's set-up until it closes: the bar's close is masked then.
    bool isShowing() const { return m_showing; }
    QQuickItem *holder() const { return m_holder; }
    QQuickItem *clipRoot() const { return m_root; }
    void rescale(const QSizeF &host);
    // The player closed it (or a key did).
    Q_INVOKABLE void close();
    // The teardown: releases everything and reports nothing.
    void release();

Q_SIGNALS:
    void showingChanged(bool showing);
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onLoaded();
    void fail(const QString &why);
    void finish(bool notify);
    void setLabel(QObject *button, const QString &text);

    QPointer<MovieEngine> m_engine;
    QPointer<QQuickItem> m_group;
    const ResourceManager *m_resources = nullptr;
    MovieLoader *m_loader = nullptr;
    QPointer<QQuickItem> m_holder;
    QPointer<QQuickItem> m_root;
    QPointer<QObject> m_closeButton;
    QPointer<QWindow> m_keyWindow;
    QString m_name;
    QString m_formattedAmount;
    bool m_showing = false;
    bool m_open = false; // from show() until finished or released
    quint64 m_show = 0;
};
