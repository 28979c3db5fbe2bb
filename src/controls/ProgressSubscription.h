#pragma once

#include "platform/EventDispatcher.h"

#include <QPointer>

#include <functional>

// A progress bar's link to the dispatcher whose "progress" events it shows.
// The listener lives as long as the owner and never keeps the owner alive.
class ProgressSubscription
{
public:
    using Handler = std::function<void(double bytesLoaded, double bytesTotal)>;

    ProgressSubscription(QObject *owner, Handler handler);
    ~ProgressSubscription();
    ProgressSubscription(const ProgressSubscription &) = delete;
    ProgressSubscription &operator=(const ProgressSubscription &) = delete;

    EventDispatcher *source() const { return m_source; }
    // Follows source instead of the former one; false when it is the same.
    bool setSource(EventDispatcher *source);

private:
    void detach();

    QObject *m_owner;
    Handler m_handler;
    QPointer<EventDispatcher> m_source;
    EventDispatcher::ListenerId m_listener = 0;
};
