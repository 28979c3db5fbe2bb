/*
 * Keeps all listeners in one list sorted by priority and runs the matching ones for each event.
 * C++ and script listeners both pass through insert(), which assigns the id and the place. Removal
 * only marks an entry; compact() erases the marked ones once no dispatch is running, so a listener
 * may remove itself or raise another event from inside its own call.
 */
#include "EventDispatcher.h"

#include "PlatformLogging.h"

#include <QJSEngine>

#include <algorithm>
#include <exception>

EventDispatcher::EventDispatcher(QObject *parent)
    : QObject(parent)
{
}

EventDispatcher::~EventDispatcher() = default;

EventDispatcher::ListenerId EventDispatcher::addEventListener(const QString &type, Listener listener,
                                                              int priority, const QObject *context)
{
    auto entry = std::make_shared<Entry>();
    entry->callback = std::move(listener);
    entry->context = context;
    entry->hasContext = context != nullptr;
    return insert(type, priority, std::move(entry));
}

EventDispatcher::ListenerId EventDispatcher::insert(const QString &type, int priority, std::shared_ptr<Entry> entry)
{
    entry->id = m_nextId++;
    entry->type = type;
    entry->priority = priority;
    // Stable insertion: after every listener of the same or a higher priority.
    const auto at = std::find_if(m_entries.begin(), m_entries.end(),
                                 [priority](const auto &e) { return e->priority < priority; });
    // With priorities 5, 0, 0 in the list, a new 3 lands right after the 5 and a new 0 goes to the
    // end.
    m_entries.insert(at, entry);
    return entry->id;
}

void EventDispatcher::removeEventListener(ListenerId id)
{
    for (auto &entry : m_entries) {
        if (entry->id == id)
            entry->removed = true;
    }
    compact();
}

void EventDispatcher::addEventListener(const QString &type, const QJSValue &listener, int priority)
{
    if (!listener.isCallable())
        return;
    // A function already listening for this type is not added twice; it keeps its first priority
    // even when this call names another.
    for (const auto &entry : m_entries) {
        if (!entry->removed && entry->type == type && entry->script.strictlyEquals(listener))
            return;
    }
    auto entry = std::make_shared<Entry>();
    entry->script = listener;
    entry->engine = qjsEngine(m_eventTarget ? m_eventTarget.data() : this);
    insert(type, priority, std::move(entry));
}

void EventDispatcher::removeEventListener(const QString &type, const QJSValue &listener)
{
    for (auto &entry : m_entries) {
        if (entry->type == type && entry->script.strictlyEquals(listener))
            entry->removed = true;
    }
    compact();
}

bool EventDispatcher::hasEventListener(const QString &type) const
{
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const auto &e) {
        return !e->removed && e->type == type && (!e->hasContext || e->context);
    });
}

bool EventDispatcher::dispatchEvent(Event *event)
{
    return event ? dispatchEvent(*event) : true;
}

bool EventDispatcher::dispatchEvent(Event &event)
{
    // Only an event without a target gets one, so an event passed on through a second dispatcher
    // still names the first.
    if (!event.m_target)
        event.m_target = m_eventTarget ? m_eventTarget.data() : this;
    // The copy shares its entries with m_entries: a removed flag set by a listener is seen by this
    // loop, while an added entry is not. It also keeps the running entry alive.
    const auto snapshot = m_entries;
    ++m_dispatchDepth;
    for (const auto &entry : snapshot) {
        if (entry->removed || entry->type != event.type())
            continue;
        // A destroyed context leaves its QPointer null, and hasContext tells that apart from a
        // listener added without one.
        if (entry->hasContext && !entry->context) {
            entry->removed = true;
            continue;
        }
        invoke(*entry, event);
    }
    // A dispatch started inside a listener brings the depth to 2. Its end lowers it to 1, where
    // compact() does nothing, so erasing waits for the outermost dispatch.
    --m_dispatchDepth;
    compact();
    return !event.isDefaultPrevented();
}

void EventDispatcher::invoke(const Entry &entry, Event &event)
{
    if (entry.callback) {
        // An exception leaving this call would skip the decrement of m_dispatchDepth, and
        // compact() would never erase again.
        try {
            entry.callback(event);
        } catch (const std::exception &e) {
            qCWarning(lcPlatform) << "listener for" << event.type() << "failed:" << e.what();
        } catch (...) {
            qCWarning(lcPlatform) << "listener for" << event.type() << "failed";
        }
        return;
    }
    QJSValue fn = entry.script;
    QJSValue argument;
    if (entry.engine) {
        // The event usually lives on the C++ stack: the script must never collect it.
        QJSEngine::setObjectOwnership(&event, QJSEngine::CppOwnership);
        argument = entry.engine->newQObject(&event);
    }
    const QJSValue result = fn.call({argument});
    if (result.isError())
        qCWarning(lcPlatform) << "script listener for" << event.type() << "failed:" << result.toString();
}

void EventDispatcher::compact()
{
    if (m_dispatchDepth > 0)
        return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const auto &e) { return e->removed; }),
                    m_entries.end());
}
