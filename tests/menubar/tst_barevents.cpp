// The menu bar's events: their type texts as bars know them, copies, the
// balance answer, and making them from a bar written in QML.

#include "amf/DecimalAmount.h"
#include "menu/events/BalanceResponseEvent.h"
#include "menu/events/BarEvent.h"
#include "menu/events/BarEvents.h"
#include "platform/EventDispatcher.h"
#include "support/QmlModules.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>

#include <memory>

// Covers the events from both sides: built and copied in C++, then created and dispatched by QML.
class TstBarEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        registerQmlModules<QmlModule::Platform, QmlModule::Transport, QmlModule::Lobby>();
    }

    // Bars compare these texts literally, so a changed constant would cut them off without a
    // compile error. Each row sets the constant against a spelled-out text.
    void typeTexts_data()
    {
        QTest::addColumn<QString>("constant");
        QTest::addColumn<QString>("text");
        QTest::newRow("credits") << BarEvent::CREDITS_DISPLAY_MODE << "creditsDisplayMode";
        QTest::newRow("fullscreen") << BarEvent::FULLSCREEN << "fullscreen";
        QTest::newRow("stretch") << BarEvent::STRETCH << "stretch";
        QTest::newRow("mute") << BarEvent::MUTE << "mute";
        QTest::newRow("keyboard") << BarEvent::KEYBOARD << "keyboard";
        QTest::newRow("close") << BarEvent::CLOSE << "close";
        QTest::newRow("show hide") << BarEvent::BAR_SHOW_HIDE << "barShowHide";
        QTest::newRow("balance") << BarEvent::BALANCE << "balance";
        QTest::newRow("answer, as bars spell it") << BarEvent::BALANCE_RESPONSE << "balanceRespose";
    }

    void typeTexts()
    {
        QFETCH(QString, constant);
        QFETCH(QString, text);
        QCOMPARE(constant, text);
    }

    // clone() hands ownership to the caller, hence the unique_ptr. The second event shows that
    // both flags are false unless given and that a copy does not turn them on.
    void copyKeepsTypeBubblesAndCancelable()
    {
        BarEvent event(QStringLiteral("mute"), true, true);
        std::unique_ptr<BarEvent> copy(event.clone());
        QCOMPARE(copy->type(), QStringLiteral("mute"));
        QVERIFY(copy->bubbles());
        QVERIFY(copy->isCancelable());
        BarEvent plain(QStringLiteral("close"));
        std::unique_ptr<BarEvent> plainCopy(plain.clone());
        QVERIFY(!plainCopy->bubbles());
        QVERIFY(!plainCopy->isCancelable());
    }

    // A default-built answer already has the right type but reports failure with amount 0 and no
    // currency, so a bar can read it without special handling.
    void balanceAnswer()
    {
        BalanceResponseEvent missing;
        QCOMPARE(missing.type(), QStringLiteral("balanceRespose"));
        QCOMPARE(missing.amount().toString(), QStringLiteral("0"));
        QCOMPARE(missing.currency(), QString());
        QVERIFY(!missing.isOk());

        // The three flags are, in order, ok, bubbles and cancelable. The amount keeps its written
        // scale: 12.50 does not become 12.5.
        BalanceResponseEvent answer(*DecimalAmount::parse(u"12.50"), QStringLiteral("EUR"), true, true, false);
        std::unique_ptr<BalanceResponseEvent> copy(answer.clone());
        QCOMPARE(copy->type(), QStringLiteral("balanceRespose"));
        QCOMPARE(copy->amount().toString(), QStringLiteral("12.50"));
        QCOMPARE(copy->currency(), QStringLiteral("EUR"));
        QVERIFY(copy->isOk());
        QVERIFY(copy->bubbles());
        QVERIFY(!copy->isCancelable());
        // A copy through the base keeps the subclass.
        std::unique_ptr<BarEvent> base(static_cast<const BarEvent &>(answer).clone());
        // The cast succeeds only if clone() is virtual and the subclass overrides it; a sliced
        // copy would lose the amount and currency.
        QVERIFY(qobject_cast<BalanceResponseEvent *>(base.get()));
    }

    // Both dispatches happen in Component.onCompleted, so the listeners have run by the time
    // create() returns and no waiting is needed.
    void scriptRaisesCommands()
    {
        QQmlEngine engine;
        EventDispatcher bar;
        QStringList heard;
        bar.addEventListener(BarEvent::CLOSE, [&](Event &e) { heard << e.type(); });
        bar.addEventListener(BarEvent::MUTE, [&](Event &e) {
            heard << e.type();
            // Confirms that script passes on the real C++ event and not a generic one with the
            // same type text.
            QVERIFY(qobject_cast<BarEvent *>(&e));
        });
        engine.rootContext()->setContextProperty(QStringLiteral("bar"), &bar);
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Quaylight.Lobby\nQtObject { Component.onCompleted: {"
                          " bar.dispatchEvent(BarEvents.create(BarEvents.MUTE));"
                          " bar.dispatchEvent(BarEvents.create(\"close\", false, true)); gc() } }",
                          QUrl(QStringLiteral("qrc:/ql-test/Bar.qml")));
        // Declared after the engine and the component, so it is destroyed before them.
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // The order is that of the dispatches; the listener for close was added first.
        QCOMPARE(heard, (QStringList{QStringLiteral("mute"), QStringLiteral("close")}));
    }
};

QTEST_MAIN(TstBarEvents)
#include "tst_barevents.moc"
