/*
 * Checks the calls a program makes to its page and the callbacks the page makes in return, using
 * ScriptedPageBridge in place of a real page. A case sets the answers first, then calls, then
 * reads the recorded calls with their names, arguments and packing. Callbacks go the other way:
 * they are added by name from script or C++ and run through invokeCallback. The last case runs the
 * script source of the URL parameter lookup in a plain QJSEngine.
 */
#include "support/ScriptedPageBridge.h"

#include <QJSEngine>
#include <QtTest>

class tst_PageBridge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void callPassesOneArrayAndReturnsTheAnswer();
    void unavailableBridgeSkipsEveryCall();
    void nullBridgeIsTheDefault();
    void scriptCallbackRunsWithConvertedArguments();
    void urlParameterLookup_data();
    void urlParameterLookup();
};

void tst_PageBridge::callPassesOneArrayAndReturnsTheAnswer()
{
    ScriptedPageBridge page;
    // An answer can be a function of the arguments or a fixed value. value(0) yields an invalid
    // QVariant for an empty list, so a call without arguments falls through to the invalid answer.
    page.answer(QStringLiteral("getCookieValue"), [](const QVariantList &args) {
        return args.value(0).toString() == QLatin1String("volume") ? QVariant(QStringLiteral("0.5")) : QVariant();
    });
    page.answer(QStringLiteral("getClientInfo"), QVariant(QStringLiteral("WEB;")));

    QCOMPARE(page.call(QStringLiteral("getCookieValue"), {QStringLiteral("volume")}), QVariant(QStringLiteral("0.5")));
    QVERIFY(!page.call(QStringLiteral("getCookieValue"), {QStringLiteral("other")}).isValid());
    QCOMPARE(page.callWithoutArgument(QStringLiteral("getClientInfo")), QVariant(QStringLiteral("WEB;")));
    page.call(QStringLiteral("onLoadComplete"));

    QCOMPARE(page.callNames(), QStringList({QStringLiteral("getCookieValue"), QStringLiteral("getCookieValue"),
                                            QStringLiteral("getClientInfo"), QStringLiteral("onLoadComplete")}));
    const auto calls = page.calls();
    // The flag tells the two ways of calling apart: call wraps its arguments in one array, even
    // when there are none, as for onLoadComplete, while callWithoutArgument passes nothing.
    QVERIFY(calls[0].packed);
    QCOMPARE(calls[0].arguments, QVariantList({QStringLiteral("volume")}));
    QVERIFY(!calls[2].packed); // no argument at all, not an empty array
    QVERIFY(calls[3].packed);
    QVERIFY(calls[3].arguments.isEmpty());
}

void tst_PageBridge::unavailableBridgeSkipsEveryCall()
{
    ScriptedPageBridge page;
    // The answer is set up so that the invalid result below can come only from the bridge being
    // unavailable. A skipped call is not recorded either.
    page.answer(QStringLiteral("getCookieValue"), QVariant(QStringLiteral("x")));
    page.setAvailable(false);
    QVERIFY(!page.call(QStringLiteral("getCookieValue"), {QStringLiteral("k")}).isValid());
    QVERIFY(!page.callWithoutArgument(QStringLiteral("getClientInfo")).isValid());
    QVERIFY(page.calls().isEmpty());
}

void tst_PageBridge::nullBridgeIsTheDefault()
{
    // current() can be used with nothing installed: the default bridge reports itself unavailable
    // and answers with an invalid value, so callers need no null check.
    QVERIFY(!PageBridge::current().available());
    QVERIFY(!PageBridge::current().call(QStringLiteral("postGameEvent"), {QStringLiteral("m")}).isValid());
    {
        ScriptedPageBridge page;
        PageBridge::setCurrent(&page);
        QVERIFY(PageBridge::current().available());
    }
    // A destroyed bridge never stays installed.
    QVERIFY(!PageBridge::current().available());
}

void tst_PageBridge::scriptCallbackRunsWithConvertedArguments()
{
    QJSEngine engine;
    ScriptedPageBridge page;
    engine.globalObject().setProperty(QStringLiteral("bridge"), engine.newQObject(&page));
    // The bridge is a local variable, so the engine must not own it and delete it.
    QJSEngine::setObjectOwnership(&page, QJSEngine::CppOwnership);
    const QJSValue result = engine.evaluate(
        QStringLiteral("bridge.addCallback('onMessage', function(text, n) { return text + ':' + (n + 1); })"));
    QVERIFY2(!result.isError(), qPrintable(result.toString()));

    int plain = 0;
    page.addCallback(QStringLiteral("exitFullscreen"), [&](const QVariantList &) {
        ++plain;
        return QVariant();
    });

    QCOMPARE(page.callbackNames(), QStringList({QStringLiteral("onMessage"), QStringLiteral("exitFullscreen")}));
    // 41 has to arrive as a number: as the text "41" the script's n + 1 would join strings and
    // give "abc:411" instead of "abc:42".
    QCOMPARE(page.invokeCallback(QStringLiteral("onMessage"), {QStringLiteral("abc"), 41}).toString(),
             QStringLiteral("abc:42"));
    page.invokeCallback(QStringLiteral("exitFullscreen"));
    QCOMPARE(plain, 1);
    // An unknown name yields an invalid value and runs nothing.
    QVERIFY(!page.invokeCallback(QStringLiteral("unknown")).isValid());
}

void tst_PageBridge::urlParameterLookup_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("profile");
    // The value is handed back as it stands in the address: %20 stays %20 and decoding is left to
    // the caller.
    QTest::newRow("found, not decoded") << "?a=1&profile=my%20conf.xml" << "my%20conf.xml";
    QTest::newRow("first of two") << "?profile=one&profile=two" << "one";
    QTest::newRow("absent") << "?a=1" << "";
    QTest::newRow("no query") << "" << "";
    QTest::newRow("name only") << "?profile" << "";
    // The whole name has to match, so "profile" does not find "profile2".
    QTest::newRow("prefix is not the name") << "?profile2=x" << "";
}

void tst_PageBridge::urlParameterLookup()
{
    QFETCH(QString, search);
    QFETCH(QString, profile);
    // The page runs the source as a function given the one array argument.
    QJSEngine engine;
    // A bare QJSEngine has no window object, so one holding just the search text is made before
    // the lookup runs.
    engine.evaluate(QStringLiteral("var window = { location: { search: '%1' } };").arg(search));
    // The parentheses make the source an expression, so evaluate returns the function itself
    // instead of declaring it.
    const QJSValue lookup = engine.evaluate(QStringLiteral("(") + PageBridge::GetUrlParameterSource
                                            + QStringLiteral(")"));
    QVERIFY(lookup.isCallable());
    const QJSValue result = lookup.call({engine.toScriptValue(QVariantList{QStringLiteral("profile")})});
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    QCOMPARE(result.toString(), profile);
}

QTEST_GUILESS_MAIN(tst_PageBridge)
#include "tst_pagebridge.moc"
