// A game's view of the wire types from QML: the enumeration constants and
// their look-ups by name, decimal amounts made and computed in script, and
// decimal fields given as text, real or amount.

#include "RecordTestUtil.h"

#include "amf/ClassAliasRegistry.h"
#include "logic/api/FeatureID.h"
#include "logic/api/Feature_State.h"
#include "logic/api/Slot_Betting_Parameters.h"
#include "support/QmlModules.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtTest>

#include <cmath>
#include <memory>

// Runs small QML snippets against the Transport module and checks what a script sees and what C++
// sees afterwards. The two expression tables go through evaluate(), which wraps an expression in a
// record's function and brings the outcome back as text. The field and identity tests use create()
// and inspect the resulting object from C++. The two subclass tests keep their own QQmlComponent
// instead, because the factories they register call it again while decoding. Class and module
// registration in initTestCase() comes before them all. Created objects have to go before the
// engine that made them.
class tst_RecordScript : public QObject
{
    Q_OBJECT

    std::unique_ptr<QObject> create(QQmlEngine &engine, const QString &qml, QString *errors = nullptr)
    {
        // The component lives only for this call, while the returned object still depends on the
        // engine. Callers therefore declare the engine before the object, so that the object is
        // destroyed first.
        QQmlComponent component(&engine);
        // The import takes the first line, so positions in error messages are one line further
        // down than in the snippet passed in.
        component.setData((QStringLiteral("import Quaylight.Transport\n") + qml).toUtf8(),
                          QUrl(QStringLiteral("game.qml")));
        std::unique_ptr<QObject> object(component.create());
        // Copied before returning, because the component that holds the errors is destroyed here.
        // On success the text is empty.
        if (errors)
            *errors = component.errorString();
        return object;
    }

    // Runs `expression` inside a function of a bare record; a thrown error gives "throws: " + its message.
    QString evaluate(const QString &expression)
    {
        // A new engine for each expression, so nothing a script changes carries over to the next
        // row.
        QQmlEngine engine;
        QString errors;
        // The text is pasted between the brackets of String(), so it must be a single expression;
        // statements need a function called on the spot, as the "constants stay" row has. String()
        // also turns null into "null" and 3 into "3", which lets one text column serve all result
        // types.
        auto object = create(engine,
                             QStringLiteral("Action { function probe() { try { return String(") + expression
                                 + QStringLiteral(") } catch (e) { return 'throws: ' + e.message } } }"),
                             &errors);
        // A snippet that does not compile comes back as ordinary text, so the caller's comparison
        // fails and shows the QML error instead of a crash on a null object.
        if (!object)
            return QStringLiteral("does not compile: ") + errors;
        QVariant result;
        // A QML function without type annotations returns QVariant to C++, so the return argument
        // has to be declared as QVariant for the call to match.
        if (!QMetaObject::invokeMethod(object.get(), "probe", Q_RETURN_ARG(QVariant, result)))
            return QStringLiteral("no probe");
        return result.toString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        WireClassRegistration::registerAll(); // as the program does at start-up
        registerQmlModules<QmlModule::Transport>();
    }

    void constantsAndLookUps_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        // Numbered enumerations: names and ids as declared.
        QTest::newRow("FREE_GAME") << "FeatureID.FREE_GAME.name + ' ' + FeatureID.FREE_GAME.id" << "FREE_GAME 3";
        // Ids are not unique within FeatureID: this constant and BATTLE_COMPLETE_WIN below both
        // have 1. An id alone therefore does not identify a feature.
        QTest::newRow("PICKME restarts at 1") << "FeatureID.PICKME.id" << "1";
        QTest::newRow("last feature") << "FeatureID.BATTLE_COMPLETE_WIN.id" << "1";
        // Strict equality on objects compares identity, so a look-up that returned an equal copy
        // would give "false" here.
        QTest::newRow("getValue is the constant") << "FeatureID.getValue('FREE_GAME') === FeatureID.FREE_GAME"
                                                   << "true";
        // An unknown name gives null from getValue, whereas valueOf of the named enumerations
        // throws; the "valueOf unknown" row pins the other half of that difference.
        QTest::newRow("getValue unknown") << "FeatureID.getValue('NO_SUCH_FEATURE')" << "null";
        QTest::newRow("Game_Status.FINISHED") << "Game_Status.FINISHED.id" << "2";
        QTest::newRow("Feature_Status.POSTPONED") << "Feature_Status.POSTPONED.id" << "3";
        QTest::newRow("CommandID.START_FEATURE") << "CommandID.START_FEATURE.id" << "2";
        // Both constants are called FINISHED, so a comparison by name alone would wrongly give
        // "true".
        QTest::newRow("statuses differ by class")
            << "Feature_Status.FINISHED.equals(Game_Status.FINISHED)" << "false";
        // Named enumerations: constants, valueOf and its error.
        QTest::newRow("Method.END_GAME") << "Method.END_GAME.name" << "END_GAME";
        // Pins the number of constants and which comes first, so adding or reordering Method
        // constants means changing this row too.
        QTest::newRow("Method constants") << "Method.constants.length + ' ' + Method.constants[0].name"
                                          << "11 CLIENT_INFO";
        QTest::newRow("valueOf") << "Method.valueOf('START_GAME') === Method.START_GAME" << "true";
        // The part after "throws: " is the exception's own message, which makes its exact wording
        // part of the check.
        QTest::newRow("valueOf unknown") << "Method.valueOf('FOO')" << "throws: Invalid sylvara.client::Method value: FOO";
        QTest::newRow("JackpotAction.HIT") << "JackpotAction.HIT.toString()" << "HIT";
        QTest::newRow("PaymentType.WITHDRAW") << "PaymentType.WITHDRAW.name" << "WITHDRAW";
        QTest::newRow("PaymentAction.DEPOSIT") << "PaymentAction.DEPOSIT.name" << "DEPOSIT";
        QTest::newRow("PaymentState.FAIL") << "PaymentState.FAIL.name" << "FAIL";
        QTest::newRow("BalanceType.ACCOUNT") << "BalanceType.ACCOUNT.name" << "ACCOUNT";
        // A script cannot replace a constant.
        QTest::newRow("constants stay") << "(function() { FeatureID.FREE_GAME = null; return FeatureID.FREE_GAME.name })()"
                                        << "FREE_GAME";
    }
    void constantsAndLookUps()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        // A compile failure or a thrown error arrives here as text as well and is shown as the
        // actual value.
        QCOMPARE(evaluate(expression), expected);
    }

    void decimalsInScript_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        QTest::newRow("from text keeps the scale") << "DecimalAmount.create('12.50').toString()" << "12.50";
        // The real nearest to 0.1 is 0.1000000000000000055..., so the expected text requires the
        // short decimal form and not the exact binary value.
        QTest::newRow("from a real") << "DecimalAmount.create(0.1).toString()" << "0.1";
        QTest::newRow("from a whole real") << "DecimalAmount.create(100).toString()" << "100";
        // A missing argument means zero, but an empty text is an error, as the "empty text" row
        // shows.
        QTest::newRow("empty is zero") << "DecimalAmount.create().toString()" << "0";
        // The exponent form survives the copy; expanding it to 1000 would change the scale.
        QTest::newRow("copy") << "DecimalAmount.create(DecimalAmount.create('1E+3')).toString()" << "1E+3";
        // The product keeps the scale of the amount: 0.01 has two decimals and 25 none, so the
        // result is 0.25.
        QTest::newRow("multiply by a real") << "DecimalAmount.create('0.01').multiply(25).toString()" << "0.25";
        QTest::newRow("add a text") << "DecimalAmount.create('1.5').add('2.25').toString()" << "3.75";
        QTest::newRow("subtract an amount")
            << "DecimalAmount.create('1.5').subtract(DecimalAmount.create('2.25')).toString()" << "-0.75";
        // Comparison goes by value, so 1.0 and 1.00 are the same here, while equals() below tells
        // them apart by scale.
        QTest::newRow("compare ignores scale") << "DecimalAmount.compare('1.0', '1.00')" << "0";
        // Comparing as text would put "10" before "2" and give 1, so -1 shows that the argument is
        // read as a number.
        QTest::newRow("compareTo") << "DecimalAmount.create('2').compareTo('10')" << "-1";
        QTest::newRow("equals keeps scale") << "DecimalAmount.create('1.0').equals('1.00')" << "false";
        // 0.25 has an exact binary form, so the product is exactly 1 and prints without a
        // fraction.
        QTest::newRow("to real") << "DecimalAmount.create('0.25').toDouble() * 4" << "1";
        // The fraction is cut towards zero; rounding down would give -8.
        QTest::newRow("truncate") << "DecimalAmount.create('-7.9').toInt32()" << "-7";
        // NaN and the infinities have no decimal form, so they are refused with an error instead
        // of becoming some amount.
        QTest::newRow("NaN") << "DecimalAmount.create(NaN)" << "throws: Illegal NaN parameter";
        QTest::newRow("infinity") << "DecimalAmount.create(-Infinity)" << "throws: Illegal infinite parameter";
        QTest::newRow("bad text") << "DecimalAmount.create('1.2.3')" << "throws: Illegal BigDecimal format: 1.2.3";
        QTest::newRow("empty text") << "DecimalAmount.create('')" << "throws: Zero length BigDecimal";
        QTest::newRow("not a number") << "DecimalAmount.create({})"
                                      << "throws: Not a decimal amount, a text or a number";
    }
    void decimalsInScript()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        QCOMPARE(evaluate(expression), expected);
    }

    // A decimal field takes a literal text or real, an amount, or an assignment in script.
    void decimalFields_data()
    {
        QTest::addColumn<QString>("qml");
        QTest::addColumn<QString>("denom");
        // An empty text in this column means that the total is not checked for that row.
        QTest::addColumn<QString>("totalBet");
        // 0.01 * 5 * 20 = 1.00; the two decimals come from the denomination and must not be
        // trimmed.
        QTest::newRow("literal text") << "Slot_Betting_Parameters { denom: \"0.01\"; bet_per_line: 5; num_of_lines: 20 }"
                                      << "0.01" << "1.00";
        QTest::newRow("literal real") << "Slot_Betting_Parameters { denom: 0.1; bet_per_line: 1; num_of_lines: 10 }"
                                      << "0.1" << "1.0";
        // The total is 0.10 * (1 * 10 + 2.5) = 1.250, with three decimals: two from the
        // denomination and one from the extra bet.
        QTest::newRow("an amount") << "Slot_Betting_Parameters { denom: DecimalAmount.create('0.10');"
                                      " bet_per_line: 1; num_of_lines: 10; extra_bet: 2.5 }"
                                   << "0.10" << "1.250";
        // The concatenation makes this a binding evaluated at run time, unlike the literal rows,
        // and its result is the text 0.05. The total is 0.05 * 2 * 1 = 0.10.
        QTest::newRow("bound text") << "Slot_Betting_Parameters { denom: '0.0' + '5'; bet_per_line: 2; num_of_lines: 1 }"
                                    << "0.05" << "0.10";
        // The denomination is unset until decimalFields() calls assign(), so this row covers a
        // plain script assignment after creation. The total is then 0.20 * 1 * 3 = 0.60.
        QTest::newRow("assigned in script")
            << "Slot_Betting_Parameters { bet_per_line: 1; num_of_lines: 3; function assign() { denom = '0.20' } }"
            << "0.20" << "0.60";
        QTest::newRow("bare betting parameters") << "Betting_Parameters { denom: \"2\" }" << "2" << "";
    }
    void decimalFields()
    {
        QFETCH(QString, qml);
        QFETCH(QString, denom);
        QFETCH(QString, totalBet);
        QQmlEngine engine;
        QString errors;
        auto object = create(engine, qml, &errors);
        QVERIFY2(object, qPrintable(errors));
        // Rows without an assign() function give -1 here and skip the call.
        if (object->metaObject()->indexOfMethod("assign()") >= 0)
            QVERIFY(QMetaObject::invokeMethod(object.get(), "assign"));
        auto *bet = qobject_cast<Betting_Parameters *>(object.get());
        QVERIFY(bet);
        // Compared as text, so a lost or added trailing zero fails as well: 0.10 is not 0.1.
        QCOMPARE(bet->denom().toString(), denom);
        if (!totalBet.isEmpty())
            QCOMPARE(bet->totalBet().toString(), totalBet);

        // The script type writes one typed decimal field, as the C++ class does.
        Slot_Betting_Parameters reference;
        // The reference takes its values from the script object, so a difference in the bytes
        // comes from how that object is written and not from what it holds.
        reference.setDenom(bet->denom());
        if (auto *slot = qobject_cast<Slot_Betting_Parameters *>(bet)) {
            reference.setBet_per_line(slot->bet_per_line());
            reference.setNum_of_lines(slot->num_of_lines());
            reference.setExtra_bet(slot->extra_bet());
        }
        // The bare Betting_Parameters row is left out, since the reference is a
        // Slot_Betting_Parameters and would be written as another class with more fields.
        if (bet->metaObject()->inherits(&Slot_Betting_Parameters::staticMetaObject)) {
            // The explicit QObject pointer type gives both variants the same stored type whatever
            // the static type of the pointer.
            const Amf3Encoded fromScript = Amf3Writer::encode(QVariant::fromValue<QObject *>(bet));
            const Amf3Encoded fromCpp = Amf3Writer::encode(QVariant::fromValue<QObject *>(&reference));
            QVERIFY2(fromScript.ok, qPrintable(fromScript.error.message));
            QCOMPARE(fromScript.bytes.toHex(' '), fromCpp.bytes.toHex(' '));
        }
    }

    void badDecimalLiteralFailsTheAssignment()
    {
        QQmlEngine engine;
        QList<QQmlError> warnings;
        // Connected before create(), because the warning is emitted while the object is being
        // made.
        connect(&engine, &QQmlEngine::warnings, this, [&](const QList<QQmlError> &w) { warnings += w; });
        QString errors;
        auto object = create(engine, QStringLiteral("Betting_Parameters { denom: \"0,01\" }"), &errors);
        // The bad literal is no compile error: the object is still made, and the failure shows up
        // as an engine warning.
        QVERIFY2(object, qPrintable(errors));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].description().contains(QStringLiteral("Illegal BigDecimal format: 0,01")),
                 qPrintable(warnings[0].toString()));
        // The failed assignment leaves the field null, not zero and not partly parsed.
        QVERIFY(qobject_cast<Betting_Parameters *>(object.get())->denom().isNull());
    }

    // Script record types come and go with their engines, and their
    // meta-objects' addresses come back for other types: every body must
    // still be written and read by its own type's fields.
    void scriptTypesComeAndGoWithTheirEngines()
    {
        // The byte 17 is the length of the alias: 11 characters, doubled plus one, is 23 or hex
        // 17. The body after it is just the integer 7, because amfAlias supplies the class name
        // and is not written as a field.
        const QByteArray expectedA = hx("0a 07 17") + "game.test.A" + hx("04 07");
        // Here the body holds two fields, the text "b" and then the integer 5. If B were written
        // with A's field list, the bytes would differ at once.
        const QByteArray expectedB = hx("0a 07 17") + "game.test.B" + hx("06 03") + "b" + hx("04 05");
        // Many rounds give freed addresses a good chance of being handed out again; a single round
        // could pass even with stale data kept per address.
        for (int round = 0; round < 150; ++round) {
            auto engine = std::make_unique<QQmlEngine>();
            QQmlComponent a(engine.get()), b(engine.get());
            a.setData("import Quaylight.Transport\nAction { readonly property string amfAlias: 'game.test.A';"
                      " property int alpha: 7 }",
                      QUrl(QStringLiteral("A.qml")));
            b.setData("import Quaylight.Transport\nReaction { readonly property string amfAlias: 'game.test.B';"
                      " property string beta: 'b'; property int gamma: 5 }",
                      QUrl(QStringLiteral("B.qml")));
            // Made in turn so that either may take the address the other had before.
            std::unique_ptr<QObject> first(round % 2 ? b.create() : a.create());
            // Even rounds make A first and odd rounds B.
            std::unique_ptr<QObject> second(round % 2 ? a.create() : b.create());
            QVERIFY2(first && second, qPrintable(a.errorString() + b.errorString()));
            // Undoes the swap, so that the checks below name the type and not the order of
            // creation.
            QObject *objectA = round % 2 ? second.get() : first.get();
            QObject *objectB = round % 2 ? first.get() : second.get();
            // The lambda refers to this round's component, so the entry is usable only until the
            // end of the round and is replaced below.
            ClassAliasRegistry::registerFactory(QStringLiteral("game.test.A"), [&a] { return a.create(); },
                                                objectA->metaObject());
            ClassAliasRegistry::registerFactory(QStringLiteral("game.test.B"), [&b] { return b.create(); },
                                                objectB->metaObject());

            const Amf3Encoded bytesA = Amf3Writer::encode(QVariant::fromValue(objectA));
            const Amf3Encoded bytesB = Amf3Writer::encode(QVariant::fromValue(objectB));
            QVERIFY2(bytesA.ok && bytesB.ok, qPrintable(bytesA.error.message + bytesB.error.message));
            QCOMPARE(bytesA.bytes.toHex(' '), expectedA.toHex(' '));
            QCOMPARE(bytesB.bytes.toHex(' '), expectedB.toHex(' '));

            QObject owner;
            // Carries "z" and 9, unlike the defaults "b" and 5, so the checks below cannot pass on
            // a freshly made object that was never filled.
            const Amf3Decoded readB = Amf3Reader::decode(hx("0a 07 17") + "game.test.B" + hx("06 03") + "z" + hx("04 09"),
                                                         &owner);
            QVERIFY2(readB, qPrintable(readB.error.message));
            QObject *decoded = readB.value.value<QObject *>();
            QCOMPARE(decoded->property("beta").toString(), QStringLiteral("z"));
            QCOMPARE(decoded->property("gamma").toInt(), 9);
            delete decoded; // made by the component, before the engine goes

            first.reset();
            second.reset();
            // The registry outlives the round. Replacing both entries before the engine goes drops
            // the references to the components and the meta-objects that belong to it.
            ClassAliasRegistry::registerFactory(QStringLiteral("game.test.A"), [] { return nullptr; }, nullptr);
            ClassAliasRegistry::registerFactory(QStringLiteral("game.test.B"), [] { return nullptr; }, nullptr);
            engine.reset();
        }
    }

    // A game's QML subclass of a record: the base's fields come first and keep
    // their own rules (a jackpot id that is not a number reads NaN), the
    // subclass's own fields follow; its bindings see the fields arrive.
    void scriptSubclassKeepsTheBaseFieldRules()
    {
        QQmlEngine engine;
        QObject witness; // what the subclass's handler saw
        // Set before the component creates anything, so that the handler can resolve the name
        // witness.
        engine.rootContext()->setContextProperty(QStringLiteral("witness"), &witness);
        QQmlComponent component(&engine);
        component.setData("import Quaylight.Transport\nJackpot { readonly property string amfAlias: 'game.test.J';"
                          " property int bonus: 0; onCurrencyChanged: witness.objectName = currency }",
                          QUrl(QStringLiteral("J.qml")));
        std::unique_ptr<QObject> made(component.create());
        QVERIFY2(made, qPrintable(component.errorString()));
        const QString alias = QStringLiteral("game.test.J");
        // Decoding makes its object through this factory, so the component must stay alive until
        // the entry is replaced at the end.
        ClassAliasRegistry::registerFactory(alias, [&component] { return component.create(); }, made->metaObject());

        QObject owner;
        // The base's fields come first, and the id is the fourth of them, sent as the text "7"
        // where a number belongs. The final integer is the subclass's own bonus.
        const Amf3Decoded d = Amf3Reader::decode(Wire()
                                                     .typed(alias)
                                                     .null()
                                                     .decimal(QStringLiteral("2.50"))
                                                     .text(QStringLiteral("EUR"))
                                                     .text(QStringLiteral("7"))
                                                     .text(QStringLiteral("Grand"))
                                                     .integer(4)
                                                     .bytes(),
                                                 &owner);
        QVERIFY2(d, qPrintable(d.error.message));
        std::unique_ptr<QObject> read(d.value.value<QObject *>()); // made by the component, before the engine goes
        // NaN is not equal to itself, hence isnan. A result of 7 would mean that the text had been
        // converted.
        QVERIFY(std::isnan(read->property("id").toDouble()));
        QCOMPARE(read->property("amount").value<DecimalAmount>().toString(), QStringLiteral("2.50"));
        QCOMPARE(read->property("currency").toString(), QStringLiteral("EUR"));
        QCOMPARE(read->property("name").toString(), QStringLiteral("Grand"));
        QCOMPARE(read->property("bonus").toInt(), 4);
        // The handler ran during decoding, so the currency was set in a way that emits its change
        // signal.
        QCOMPARE(witness.objectName(), QStringLiteral("EUR"));

        // Decoding filled a separate object, so this one still has its base fields unset, and they
        // are written as null apart from the id.
        made->setProperty("id", 3.0);
        made->setProperty("bonus", 9);
        const Amf3Encoded written = Amf3Writer::encode(QVariant::fromValue(made.get()));
        QVERIFY2(written, qPrintable(written.error.message));
        QCOMPARE(written.bytes.toHex(' '),
                 Wire().typed(alias).null().null().null().real(3.0).null().integer(9).bytes().toHex(' '));

        read.reset();
        made.reset();
        // The old factory refers to the local component, so it has to be replaced before this
        // function returns.
        ClassAliasRegistry::registerFactory(alias, [] { return nullptr; }, nullptr);
    }

    // A constant given to a record in script is the very shared constant.
    void constantsKeepTheirIdentity()
    {
        QQmlEngine engine;
        QString errors;
        auto object = create(
            engine,
            QStringLiteral("Feature_State { feature_id: FeatureID.FREE_GAME; status: Feature_Status.FINISHED }"),
            &errors);
        QVERIFY2(object, qPrintable(errors));
        auto *state = qobject_cast<Feature_State *>(object.get());
        QVERIFY(state);
        // Both sides are pointers, so this checks for the same object and not for an equal one.
        QCOMPARE(state->feature_id(), FeatureID::FREE_GAME);
        QCOMPARE(state->status(), Feature_Status::FINISHED);
        // Collecting the engine's garbage leaves the constants alone.
        engine.collectGarbage();
        // An object handed to script can end up owned by the JavaScript engine and be deleted on
        // collection. Looking the constant up again and reading its name shows that this did not
        // happen.
        QCOMPARE(FeatureID::getValue(u"FREE_GAME"), FeatureID::FREE_GAME);
        QCOMPARE(FeatureID::FREE_GAME->name(), QStringLiteral("FREE_GAME"));
    }
};

// The class is declared in a source file, so the generated moc code has to be included below for
// its slots and meta-object to be linked in.
QTEST_MAIN(tst_RecordScript)
#include "tst_recordscript.moc"
