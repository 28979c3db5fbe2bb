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
    d.addEventListener("x", [&](Event &) { log << "a0"; });
    d.addEventListener("x", [&](Event &) { log << "b5"; }, 5);
    d.addEventListener("x", [&](Event &) { log << "c0"; });
    d.addEventListener("y", [&](Event &) { log << "other"; }, 9);
    d.addEventListener("x", [&](Event &) { log << "d5"; }, 5);
    Event e("x");
    QVERIFY(d.dispatchEvent(e));
    QCOMPARE(log, QStringList({"b5", "d5", "a0", "c0"}));
    QCOMPARE(e.target(), &d);
}

void tst_EventDispatcher::dispatchUsesTheListAsItStood()
{
    EventDispatcher d;
    QStringList log;
    EventDispatcher::ListenerId second = 0;
    d.addEventListener("x", [&](Event &) {
        log << "first";
        d.removeEventListener(second); // removed during dispatch: skipped
        d.addEventListener("x", [&](Event &) { log << "late"; }); // waits for the next event
    });
    second = d.addEventListener("x", [&](Event &) { log << "second"; });
    Event e("x");
    d.dispatchEvent(e);
    QCOMPARE(log, QStringList({"first"}));
    log.clear();
    Event again("x");
    d.dispatchEvent(again);
    QCOMPARE(log, QStringList({"first", "late"}));
}

void tst_EventDispatcher::throwingListenerDoesNotStopOthers()
{
    EventDispatcher d;
    bool reached = false;
    d.addEventListener("x", [](Event &) { throw std::runtime_error("boom"); });
    d.addEventListener("x", [&](Event &) { reached = true; });
    Event e("x");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("failed: boom"));
    d.dispatchEvent(e);
    QVERIFY(reached);
}

void tst_EventDispatcher::cancelOnlyWhenCancelable_data()
{
    QTest::addColumn<bool>("cancelable");
    QTest::addColumn<bool>("expected");
    QTest::newRow("cancelable") << true << false;
    QTest::newRow("not cancelable") << false << true;
}

void tst_EventDispatcher::cancelOnlyWhenCancelable()
{
    QFETCH(bool, cancelable);
    QFETCH(bool, expected);
    EventDispatcher d;
    d.addEventListener("x", [](Event &e) { e.preventDefault(); });
    Event e("x", cancelable);
    QCOMPARE(d.dispatchEvent(e), expected);
}

void tst_EventDispatcher::contextObjectRemovesListener()
{
    EventDispatcher d;
    int calls = 0;
    {
        QObject context;
        d.addEventListener("x", [&](Event &) { ++calls; }, 0, &context);
        QVERIFY(d.hasEventListener("x"));
    }
    QVERIFY(!d.hasEventListener("x"));
    Event e("x");
    d.dispatchEvent(e);
    QCOMPARE(calls, 0);
}

void tst_EventDispatcher::scriptListenersReceiveTheEvent()
{
    QQmlEngine engine;
    EventDispatcher d;
    QJSEngine::setObjectOwnership(&d, QJSEngine::CppOwnership);
    engine.globalObject().setProperty("d", engine.newQObject(&d));
    engine.evaluate("var seen = []; var f = function(e) { seen.push(e.type); e.preventDefault(); };"
                    "d.addEventListener('x', f); d.addEventListener('x', f);"); // added once
    Event e("x", true);
    QVERIFY(!d.dispatchEvent(e));
    QCOMPARE(engine.evaluate("seen.join(',')").toString(), QString("x"));
    engine.evaluate("d.removeEventListener('x', f)");
    QVERIFY(!d.hasEventListener("x"));
    engine.collectGarbage();
    QCOMPARE(e.type(), QString("x")); // still alive: the script never owned it
}

QTEST_GUILESS_MAIN(tst_EventDispatcher)
#include "tst_eventdispatcher.moc"
