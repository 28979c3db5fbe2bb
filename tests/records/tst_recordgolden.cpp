// The main game-server and launch-channel messages, byte for byte: each
// golden message is laid out by hand below (marker, header, text), our
// encoding must equal it and decoding it must give the expected fields.

#include "RecordTestUtil.h"

#include "core/client/api/BalanceRequest.h"
#include "core/client/api/BalanceType.h"
#include "logic/api/Slot_Betting_Parameters.h"
#include "sylvara/client/api/Balance.h"
#include "sylvara/client/api/GameResponse.h"
#include "sylvara/client/api/Jackpot.h"
#include "sylvara/client/api/JackpotAction.h"
#include "sylvara/client/api/Message.h"
#include "sylvara/client/api/Method.h"
#include "sylvara/client/api/MethodInvocation.h"

#include <QtTest>

using namespace sylvara::client;

namespace {

const QByteArray kRequestId = "6F9619FF-8B86-D011-B42D-00C04FC964FF"; // 36 bytes: header 49

// The parse result is dereferenced without a check, so the text must be a valid decimal. It takes
// text and not a double so that the scale is kept: "100.50" has two decimals.
DecimalAmount amount(const char *text)
{
    return *DecimalAmount::parse(QString::fromLatin1(text));
}

// 0a: object; 07: inline traits, externalizable, no sealed members; then the
// alias as an inline string (header = length << 1 | 1).
QByteArray typed(quint8 aliasHeader, const QByteArray &alias)
{
    // The header is passed by hand and checked against the length: "sylvara.client.Method" has 21
    // characters, and 21 << 1 | 1 is 0x2b. One byte is enough up to 63 characters. Q_ASSERT
    // vanishes in builds without assertions, where a wrong header would show up as a byte mismatch
    // instead.
    Q_ASSERT(aliasHeader == ((alias.size() << 1) | 1));
    return hx("0a 07") + char(aliasHeader) + alias;
}

QByteArray endGameRequest()
{
    // An enumeration constant travels as an externalizable object whose body is its name as a
    // string, here 06 11 for the eight characters of END_GAME.
    return typed(0x3f, "sylvara.client.MethodInvocation")
           + hx("01")                                                     // payload: null
           + typed(0x2b, "sylvara.client.Method") + hx("06 11") + "END_GAME" // method
           + hx("06 49") + kRequestId;                                    // requestId
}

QByteArray startGameRequest()
{
    // The betting record is written whole inside the payload, so its four fields come before the
    // method. extra_bet is a real field and goes out as a double (05 and eight bytes) even for the
    // whole number 0, while the two integer fields use the marker 04.
    return typed(0x3f, "sylvara.client.MethodInvocation")
           + typed(0x61, "logic.api.gamelogic.slot.Slot_Betting_Parameters") // payload
           + typed(0x29, "java.math.BigDecimal") + hx("06 09") + "0.01"      //   denom
           + hx("04 05")                                                      //   bet_per_line 5
           + hx("05 00 00 00 00 00 00 00 00")                                 //   extra_bet 0.0
           + hx("04 14")                                                      //   num_of_lines 20
           + typed(0x2b, "sylvara.client.Method") + hx("06 15") + "START_GAME"
           + hx("06 49") + kRequestId;
}

// The reply to START_GAME. Strings are numbered as they are first written:
// 0 MethodInvocation, 1 GameResponse, 2 Balance, 3 BigDecimal, 4 "100.50",
// 5 "EUR", 6 Jackpot, 7 JackpotAction, 8 "UPDATE", 9 "1234.56", 10 "Mega";
// traits: 0 MethodInvocation, 1 GameResponse, 2 Balance, 3 BigDecimal, 4 Jackpot.
QByteArray gameResponseReply()
{
    // The two references depend on the numbering above. One more new string ahead of "EUR" would
    // make it number 6 and turn 06 0a into 06 0c; one more class ahead of the decimal would turn
    // 0a 0d into 0a 11. The id is the double 40 1c..., that is 1.75 * 4 = 7.
    return typed(0x3f, "sylvara.client.MethodInvocation")
           + typed(0x37, "sylvara.client.GameResponse")                       // payload
           + typed(0x2d, "sylvara.client.Balance")                            //   balance
           + typed(0x29, "java.math.BigDecimal") + hx("06 0d") + "100.50"     //     balance
           + hx("06 07") + "EUR"                                              //     currency
           + hx("01")                                                         //   data: null
           + typed(0x2d, "sylvara.client.Jackpot")                            //   jackpot
           + typed(0x39, "sylvara.client.JackpotAction") + hx("06 0d") + "UPDATE"
           + hx("0a 0d") + hx("06 0f") + "1234.56"      //     amount: traits reference 3 (3 << 2 | 1)
           + hx("06 0a")                                //     currency: string reference 5 (5 << 1)
           + hx("05 40 1c 00 00 00 00 00 00")           //     id 7.0
           + hx("06 09") + "Mega"                       //     name
           + typed(0x2b, "sylvara.client.Method") + hx("06 15") + "START_GAME"
           + hx("06 49") + kRequestId;
}

// The second BalanceType reuses the first one's traits (reference 1).
QByteArray balanceRequest()
{
    // In 09 05 01 the 05 is 2 << 1 | 1 for two elements and the 01 is the empty part for named
    // members. 0a 05 starts a new object with known traits (1 << 2 | 1), so no alias follows, just
    // the name of the constant.
    return typed(0x3d, "core.client.api.BalanceRequest")
           + hx("09 05 01")                                                   // types: dense array of 2
           + typed(0x37, "core.client.api.BalanceType") + hx("06 09") + "GAME"
           + hx("0a 05") + hx("06 0f") + "ACCOUNT";
}

QByteArray jackpotPush()
{
    // A push has the payload as its one field, with neither method nor request id behind it. All
    // strings and classes in it occur once, so there are no references.
    return typed(0x2d, "sylvara.client.Message")
           + typed(0x2d, "sylvara.client.Jackpot")                            // payload
           + typed(0x39, "sylvara.client.JackpotAction") + hx("06 07") + "HIT"
           + typed(0x29, "java.math.BigDecimal") + hx("06 0f") + "5000.00"
           + hx("06 07") + "USD"
           + hx("05 40 08 00 00 00 00 00 00")                                 // id 3.0
           + hx("06 0b") + "Grand";
}

} // namespace

class tst_RecordGolden : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Encoding and decoding both depend on the aliases being known, so the registration runs
    // before the first test.
    void initTestCase() { WireClassRegistration::registerAll(); }

    void endGameRequest_bothWays()
    {
        // The payload is left unset on purpose: it has to go out as the single byte 01.
        MethodInvocation request;
        request.setMethod(Method::END_GAME);
        request.setRequestId(QString::fromLatin1(kRequestId));
        QCOMPARE(encodeMessage(&request).toHex(' '), endGameRequest().toHex(' '));

        // Decodes the bytes laid out by hand and not our own encoding, so a mistake made alike in
        // writer and reader cannot cancel itself out.
        const Decoded d = decodeMessage(endGameRequest());
        QVERIFY2(d.result, qPrintable(d.result.error.message));
        auto *read = d.as<MethodInvocation>();
        QVERIFY(read);
        // A null payload is a valid QVariant that holds nullptr, which an invalid QVariant would
        // not match.
        QCOMPARE(read->payload().typeId(), QMetaType::Nullptr);
        QCOMPARE(read->method(), Method::END_GAME); // the very constant
        QCOMPARE(read->requestId(), QString::fromLatin1(kRequestId));
    }

    void startGameRequest_bothWays()
    {
        // The constructor takes bet per line, lines and denomination, an order unlike that on the
        // wire, where the denomination comes first. The payload stores a pointer to this local
        // object, so it is declared before the request and outlives it.
        Slot_Betting_Parameters bet(5, 20, amount("0.01"));
        MethodInvocation request;
        request.setPayload(QVariant::fromValue<QObject *>(&bet));
        request.setMethod(Method::START_GAME);
        request.setRequestId(QString::fromLatin1(kRequestId));
        QCOMPARE(encodeMessage(&request).toHex(' '), startGameRequest().toHex(' '));

        const Decoded d = decodeMessage(startGameRequest());
        QVERIFY2(d.result, qPrintable(d.result.error.message));
        auto *read = d.as<MethodInvocation>();
        QVERIFY(read);
        auto *params = qobject_cast<Slot_Betting_Parameters *>(read->payload().value<QObject *>());
        QVERIFY(params);
        QCOMPARE(params->denom().toString(), QStringLiteral("0.01"));
        QCOMPARE(params->bet_per_line(), 5);
        QCOMPARE(params->extra_bet(), 0.0);
        QCOMPARE(params->num_of_lines(), 20);
        // 0.01 * 5 * 20 gives 1.00; the two decimals of the denomination remain in the total.
        QCOMPARE(params->totalBet().toString(), QStringLiteral("1.00"));
        QCOMPARE(read->method(), Method::START_GAME);
    }

    void gameResponse_referencesTraitsAndRepeatedCurrency()
    {
        // The parts are locals linked by pointers, so they are declared from the inside out and
        // each outlives the object that refers to it.
        Balance balance;
        balance.setBalance(amount("100.50"));
        balance.setCurrency(QStringLiteral("EUR"));
        Jackpot jackpot;
        jackpot.setAction(JackpotAction::UPDATE);
        jackpot.setAmount(amount("1234.56"));
        // Set independently of the balance's currency; the encoder has to find the equal text in
        // its string table and write a reference.
        jackpot.setCurrency(QStringLiteral("EUR"));
        jackpot.setId(7);
        jackpot.setName(QStringLiteral("Mega"));
        GameResponse response;
        response.setBalance(&balance);
        response.setJackpot(&jackpot);
        MethodInvocation reply;
        reply.setPayload(QVariant::fromValue<QObject *>(&response));
        reply.setMethod(Method::START_GAME);
        reply.setRequestId(QString::fromLatin1(kRequestId));
        QCOMPARE(encodeMessage(&reply).toHex(' '), gameResponseReply().toHex(' '));

        const Decoded d = decodeMessage(gameResponseReply());
        QVERIFY2(d.result, qPrintable(d.result.error.message));
        auto *read = qobject_cast<GameResponse *>(d.as<MethodInvocation>()->payload().value<QObject *>());
        QVERIFY(read);
        QCOMPARE(read->balance()->balance().toString(), QStringLiteral("100.50"));
        QCOMPARE(read->balance()->currency(), QStringLiteral("EUR"));
        QVERIFY(!read->data());
        QCOMPARE(read->jackpot()->action(), JackpotAction::UPDATE);
        QCOMPARE(read->jackpot()->amount().toString(), QStringLiteral("1234.56"));
        QCOMPARE(read->jackpot()->currency(), QStringLiteral("EUR")); // through the string reference
        QCOMPARE(read->jackpot()->id(), 7.0);
        QCOMPARE(read->jackpot()->name(), QStringLiteral("Mega"));
    }

    void balanceRequest_twoConstants()
    {
        using namespace core::client::api;
        BalanceRequest request;
        // The elements are stored as QObject pointers, the same form in which they are read back
        // below.
        request.setTypes({QVariant::fromValue<QObject *>(BalanceType::GAME),
                          QVariant::fromValue<QObject *>(BalanceType::ACCOUNT)});
        QCOMPARE(encodeMessage(&request).toHex(' '), balanceRequest().toHex(' '));

        const Decoded d = decodeMessage(balanceRequest());
        QVERIFY2(d.result, qPrintable(d.result.error.message));
        const QVariantList types = d.as<BalanceRequest>()->types();
        QCOMPARE(types.size(), 2);
        // Pointer comparison again, and for the second element it also shows that the reused
        // traits led to the right class.
        QCOMPARE(types[0].value<QObject *>(), BalanceType::GAME);
        QCOMPARE(types[1].value<QObject *>(), BalanceType::ACCOUNT);
    }

    // Cut anywhere, each golden message is a clear error, never a record
    // with fields missing.
    void truncated_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("end game") << endGameRequest();
        QTest::newRow("start game") << startGameRequest();
        QTest::newRow("game response") << gameResponseReply();
        QTest::newRow("balance request") << balanceRequest();
        QTest::newRow("jackpot push") << jackpotPush();
    }
    void truncated()
    {
        QFETCH(QByteArray, message);
        // Runs from the empty message up to one byte short of the whole, which is the longest
        // input that still has to fail. The cuts fall inside headers, texts and doubles as well as
        // between fields.
        for (qsizetype cut = 0; cut < message.size(); ++cut) {
            // Decoded gets a new owner to inspect after each cut, so the check for children below
            // sees what this attempt left.
            const Decoded d = decodeMessage(message.left(cut));
            QVERIFY2(!d.result, qPrintable(QStringLiteral("decoded from %1 of %2 bytes").arg(cut).arg(message.size())));
            QVERIFY(!d.result.error.message.isEmpty());
            QVERIFY(d.owner->children().isEmpty()); // nothing half-built is left behind
        }
    }

    void jackpotPush_bothWays()
    {
        // The id is set as the integer 3 and must be written as a double, 40 08..., that is 1.5 *
        // 2.
        Jackpot jackpot;
        jackpot.setAction(JackpotAction::HIT);
        jackpot.setAmount(amount("5000.00"));
        jackpot.setCurrency(QStringLiteral("USD"));
        jackpot.setId(3);
        jackpot.setName(QStringLiteral("Grand"));
        Message push;
        push.setPayload(QVariant::fromValue<QObject *>(&jackpot));
        QCOMPARE(encodeMessage(&push).toHex(' '), jackpotPush().toHex(' '));

        const Decoded d = decodeMessage(jackpotPush());
        QVERIFY2(d.result, qPrintable(d.result.error.message));
        QVERIFY(!qobject_cast<MethodInvocation *>(d.object())); // a push, not a reply
        auto *read = qobject_cast<Jackpot *>(d.as<Message>()->payload().value<QObject *>());
        QVERIFY(read);
        QCOMPARE(read->action(), JackpotAction::HIT);
        QCOMPARE(read->amount().toString(), QStringLiteral("5000.00"));
        QCOMPARE(read->currency(), QStringLiteral("USD"));
        QCOMPARE(read->id(), 3.0);
        QCOMPARE(read->name(), QStringLiteral("Grand"));
    }
};

QTEST_GUILESS_MAIN(tst_RecordGolden)
#include "tst_recordgolden.moc"
