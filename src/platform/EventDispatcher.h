#pragma once

#include "Event.h"

#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <vector>

// Base of every class that raises typed events. Listeners run in order of
// priority (higher first, then in the order they were added). A dispatch
// works on the listener list as it stood when it began: a listener added
// during dispatch waits for the next event, one removed during dispatch is
// skipped. A listener that throws (or whose script fails) is logged and the
// others still run.
class EventDispatcher : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using Listener = std::function<void(Event &)>;
    using ListenerId = quint64;

    explicit EventDispatcher(QObject *parent = nullptr);
    ~EventDispatcher() override;

    // C++ listeners. With a context object the listener goes away with it.
    ListenerId addEventListener(const QString &type, Listener listener, int priority = 0,
                                const QObject *context = nullptr);
    void removeEventListener(ListenerId id);

    // Script listeners, removed by the same function value.
    Q_INVOKABLE void addEventListener(const QString &type, const QJSValue &listener, int priority = 0);
    Q_INVOKABLE void removeEventListener(const QString &type, const QJSValue &listener);

    Q_INVOKABLE bool hasEventListener(const QString &type) const;

    // Returns false when a listener cancelled the event.
    bool dispatchEvent(Event &event);

    // The object that events name as their target (this unless set): an
    // item that cannot derive from this class raises its events through a
    // dispatcher it owns, and listeners still see the item.
    void setEventTarget(QObject *target) { m_eventTarget = target; }
    Q_INVOKABLE bool dispatchEvent(Event *event);

private:
    struct Entry
    {
        ListenerId id = 0;
        QString type;
        int priority = 0;
        Listener callback;
        QJSValue script;
        QPointer<QJSEngine> engine;
        QPointer<const QObject> context;
        bool hasContext = false;
        bool removed = false;
    };

    ListenerId insert(const QString &type, int priority, std::shared_ptr<Entry> entry);
    void invoke(const Entry &entry, Event &event);
    void compact();

    std::vector<std::shared_ptr<Entry>> m_entries;
    QPointer<QObject> m_eventTarget;
    ListenerId m_nextId = 1;
    int m_dispatchDepth = 0;
};
