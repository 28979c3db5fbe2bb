/*
 * Checks how EventDispatcher calls the listeners of a named event: in which order, with what list
 * when a listener changes it, and what an exception, a cancelled event, a destroyed context object
 * or a script function does to the run. Each case builds its own dispatcher and its own Event on
 * the stack, so nothing carries over between cases. The listeners write to local variables
 * captured by reference, and the test reads these right after dispatchEvent, which calls the
 * listeners before it returns.
 */
#include "platform/EventDispatcher.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QtTest>

#include <stdexcept>

class tst_EventDispatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsByPriorityThenInsertion();
    void dispatchUsesTheListAsItStood();
    void throwingListenerDoesNotStopOthers();
    void cancelOnlyWhenCancelable_data();
    void cancelOnlyWhenCancelable();
    void contextObjectRemovesListener();
    void scriptListenersReceiveTheEvent();
};

void tst_EventDispatcher::runsByPriorityThenInsertion()
{
    EventDispatcher d;
    QStringList log;
    d.addEventListener(QStringLiteral("x"), [&](Event &) { log << QStringLiteral("a0"); });
    d.addEventListener(
        QStringLiteral("x"), [&](Event &) { log << QStringLiteral("b5"); }, 5);
    d.addEventListener(QStringLiteral("x"), [&](Event &) { log << QStringLiteral("c0"); });
    d.addEventListener(
        QStringLiteral("y"), [&](Event &) { log << QStringLiteral("other"); }, 9);
    d.addEventListener(
        QStringLiteral("x"), [&](Event &) { log << QStringLiteral("d5"); }, 5);
    Event e(QStringLiteral("x"));
    QVERIFY(d.dispatchEvent(e));
    // Higher priority runs first and equal priorities keep the order they were added in: a0, b5,
    // c0, d5 go in and b5, d5, a0, c0 come out. The "y" listener has the highest priority, 9, yet
    // is absent because its type differs.
    QCOMPARE(log,
             QStringList({QStringLiteral("b5"), QStringLiteral("d5"), QStringLiteral("a0"), QStringLiteral("c0")}));
    QCOMPARE(e.target(), &d);
}

void tst_EventDispatcher::dispatchUsesTheListAsItStood()
{
    EventDispatcher d;
    QStringList log;
    // Declared ahead of the first listener so that its lambda can capture it by reference; the
    // real id is assigned before the dispatch reads it.
    EventDispatcher::ListenerId second = 0;
    d.addEventListener(QStringLiteral("x"), [&](Event &) {
        log << QStringLiteral("first");
        d.removeEventListener(second); // removed during dispatch: skipped
        d.addEventListener(QStringLiteral("x"),
                           [&](Event &) { log << QStringLiteral("late"); }); // waits for the next event
    });
    second = d.addEventListener(QStringLiteral("x"), [&](Event &) { log << QStringLiteral("second"); });
    Event e(QStringLiteral("x"));
    d.dispatchEvent(e);
    QCOMPARE(log, QStringList({QStringLiteral("first")}));
    log.clear();
    Event again(QStringLiteral("x"));
    d.dispatchEvent(again);
    // "second" is gone for good. This run adds another "late" listener, which waits again, so the
    // log holds one "late" and not two.
    QCOMPARE(log, QStringList({QStringLiteral("first"), QStringLiteral("late")}));
}

void tst_EventDispatcher::throwingListenerDoesNotStopOthers()
{
    EventDispatcher d;
    bool reached = false;
    d.addEventListener(QStringLiteral("x"), [](Event &) { throw std::runtime_error("boom"); });
    d.addEventListener(QStringLiteral("x"), [&](Event &) { reached = true; });
    Event e(QStringLiteral("x"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("failed: boom")));
    d.dispatchEvent(e);
    QVERIFY(reached);
}

void tst_EventDispatcher::cancelOnlyWhenCancelable_data()
{
    QTest::addColumn<bool>("cancelable");
    QTest::addColumn<bool>("expected");
    // The second value is what dispatchEvent returns: false once a listener has prevented the
    // default, true otherwise.
    QTest::newRow("cancelable") << true << false;
    QTest::newRow("not cancelable") << false << true;
}

void tst_EventDispatcher::cancelOnlyWhenCancelable()
{
    QFETCH(bool, cancelable);
    QFETCH(bool, expected);
    EventDispatcher d;
    d.addEventListener(QStringLiteral("x"), [](Event &e) { e.preventDefault(); });
    Event e(QStringLiteral("x"), cancelable);
    QCOMPARE(d.dispatchEvent(e), expected);
}

void tst_EventDispatcher::contextObjectRemovesListener()
{
    EventDispatcher d;
    int calls = 0;
    {
        QObject context;
        d.addEventListener(
            QStringLiteral("x"), [&](Event &) { ++calls; }, 0, &context);
        QVERIFY(d.hasEventListener(QStringLiteral("x")));
    }
    // Destroying the context was enough: there was no removeEventListener call and no dispatch in
    // between.
    QVERIFY(!d.hasEventListener(QStringLiteral("x")));
    Event e(QStringLiteral("x"));
    d.dispatchEvent(e);
    QCOMPARE(calls, 0);
}

void tst_EventDispatcher::scriptListenersReceiveTheEvent()
{
    QQmlEngine engine;
    EventDispatcher d;
    // The dispatcher lives on the stack, so the script engine must not take ownership and delete
    // it when it collects garbage.
    QJSEngine::setObjectOwnership(&d, QJSEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("d"), engine.newQObject(&d));
    engine.evaluate(QStringLiteral("var seen = []; var f = function(e) { seen.push(e.type); e.preventDefault(); };"
                                   "d.addEventListener('x', f); d.addEventListener('x', f);")); // added once
    Event e(QStringLiteral("x"), true);
    QVERIFY(!d.dispatchEvent(e));
    // A listener registered twice would give "x,x" here.
    QCOMPARE(engine.evaluate(QStringLiteral("seen.join(',')")).toString(), QStringLiteral("x"));
    engine.evaluate(QStringLiteral("d.removeEventListener('x', f)"));
    QVERIFY(!d.hasEventListener(QStringLiteral("x")));
    engine.collectGarbage();
    QCOMPARE(e.type(), QStringLiteral("x")); // still alive: the script never owned it
}

QTEST_GUILESS_MAIN(tst_EventDispatcher)
#include "tst_eventdispatcher.moc"
