#pragma once

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QtTest>

#include <algorithm>

// Showing that nothing more happens, without sleeping. A late event can only
// come from an object still alive, from a timer (run the virtual clock past
// it) or from an event already posted (a marker posted after it drains it):
//
//   const auto made = Settling::repliesMadeBy(*manager, [&] { client.get(url); });
//   ... the answer arrives ...
//   QVERIFY(Settling::allDestroyed(made));     // no reply left to signal
//   clock->advance(10 * 60 * 1000);            // no time-out left to fire
//   QVERIFY(Settling::postedEventsDelivered()); // nothing left in the queue
//   QCOMPARE(answers, 1);
namespace Settling {

// The replies alive under owner: a network manager or an object owning one.
inline QList<QPointer<QNetworkReply>> replies(const QObject &owner)
{
    QList<QPointer<QNetworkReply>> found;
    const auto all = owner.findChildren<QNetworkReply *>();
    for (QNetworkReply *reply : all)
        found.append(reply);
    return found;
}

// The replies that start() made under owner. start() must not run the event
// loop, so no older reply goes (and leaves its address to a new one) meanwhile.
template<typename Start>
QList<QPointer<QNetworkReply>> repliesMadeBy(const QObject &owner, Start start)
{
    const QList<QPointer<QNetworkReply>> before = replies(owner);
    start();
    QList<QPointer<QNetworkReply>> made = replies(owner);
    made.removeIf([&before](const QPointer<QNetworkReply> &reply) { return before.contains(reply); });
    return made;
}

// True once every one of objects is destroyed (false after timeoutMs):
// a destroyed object signals nothing more.
template<typename T>
bool allDestroyed(const QList<QPointer<T>> &objects, int timeoutMs = 10000)
{
    return QTest::qWaitFor(
        [&objects] { return std::all_of(objects.cbegin(), objects.cend(), [](const QPointer<T> &o) { return o.isNull(); }); },
        timeoutMs);
}

// True once every event posted to this thread before the call has been
// delivered: a queued marker posted now comes after all of them.
inline bool postedEventsDelivered(int timeoutMs = 10000)
{
    QObject context;
    bool delivered = false;
    QMetaObject::invokeMethod(&context, [&delivered] { delivered = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&delivered] { return delivered; }, timeoutMs);
}

} // namespace Settling
