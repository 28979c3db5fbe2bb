// The amf-dump tool, run as a user runs it: a message on standard input,
// its record text on standard output, decode errors with exit status 1.

#include "HostileMessages.h"
#include "RecordTestUtil.h"

#include <QProcess>
#include <QtTest>

namespace {

// Starts the amf-dump program anew for each data row and checks its exit status and both output
// streams. The data functions build messages with Wire or from raw AMF3 bytes, amfDump() feeds
// them to the process, and a Run carries the outcome back to the test function. A Run keeps exit
// code -1 and empty texts until the process has finished, so a tool that does not start or hangs
// fails the status checks. The rows expect status 1 for a message that does not decode and 2 for
// bad hex or a bad option.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run amfDump(const QStringList &args, const QByteArray &input)
{
    QProcess process;
    process.start(QStringLiteral(AMF_DUMP_PATH), args);
    Run run;
    if (!process.waitForStarted(10000))
        return run;
    process.write(input);
    // Closing the channel gives the tool its end of input once the written bytes have gone out; a
    // tool that reads to the end would otherwise wait until the timeout below.
    process.closeWriteChannel();
    if (!process.waitForFinished(20000)) {
        process.kill();
        // The second wait reaps the killed process, so that the QProcess is not destroyed while
        // its child still runs.
        process.waitForFinished();
        return run;
    }
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -2,
    // a value that no row expects.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QByteArray jackpotPush()
{
    // The values follow the order in which the fields are read, which is also the order of the
    // lines in kJackpotText: action, amount, currency, id, name. Change the two together.
    return Wire()
        .typed(QStringLiteral("sylvara.client.Message"))
        .typed(QStringLiteral("sylvara.client.Jackpot"))
        .enumeration(QStringLiteral("sylvara.client.JackpotAction"), QStringLiteral("HIT"))
        .decimal(QStringLiteral("5000.00"))
        .text(QStringLiteral("USD"))
        .integer(3)
        .text(QStringLiteral("Grand"))
        .bytes();
}

// The amount keeps both its decimals, and the id, sent as an integer, prints as Number(3) because
// it is a record field; a bare integer prints as int(5) in the plain value row.
const char *const kJackpotText = "sylvara.client.Message (\n"
                                 "    payload: sylvara.client::Jackpot(sylvara.client.Jackpot (\n"
                                 "        action: sylvara.client::JackpotAction(HIT)\n"
                                 "        amount: java.math::BigDecimal(5000.00)\n"
                                 "        currency: String(USD)\n"
                                 "        id: Number(3)\n"
                                 "        name: String(Grand)\n"
                                 "    ))\n"
                                 ")\n";

} // namespace

class tst_AmfDump : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void prints_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("raw record") << QStringList() << jackpotPush() << QString::fromUtf8(kJackpotText);
        // Hex with spaces, line breaks and upper-case digits.
        QByteArray hex = jackpotPush().toHex(' ').toUpper();
        // With a separator each byte takes three characters, so index 30 is where the eleventh
        // byte starts and the line break falls between two bytes, not inside one.
        hex.insert(30, "\n\t");
        QTest::newRow("hex record") << QStringList{QStringLiteral("--hex")} << hex << QString::fromUtf8(kJackpotText);
        // The null belongs to reaction: the inner Action has no fields of its own, so it takes
        // nothing from the message after its class name.
        QTest::newRow("game-logic record") << QStringList()
                                           << Wire()
                                                  .typed(QStringLiteral("logic.api.gamelogic.Feature_Step"))
                                                  .typed(QStringLiteral("logic.api.gamelogic.Action"))
                                                  .null()
                                                  .bytes()
                                           << QStringLiteral("logic.api.gamelogic.Feature_Step (\n"
                                                             "    action: logic.api.gamelogic.Action (\n    )\n"
                                                             "    reaction: null\n)\n");
        QTest::newRow("plain value") << QStringList{QStringLiteral("--hex")} << QByteArray("04 05")
                                     << QStringLiteral("int(5)\n");
        QTest::newRow("anonymous object") << QStringList()
                                          << hx("0a 0b 01 03 61 04 01 01") // {a: 1}
                                          << QStringLiteral("Object({\n        a: int(1)\n    })\n");
        // A class outside the alias table whose traits name its members.
        QTest::newRow("unknown sealed class") << QStringList()
                                              << hx("0a 13 15") + "game.Bonus" + hx("03 78 04 07") // {x: 7}
                                              << QStringLiteral("game::Bonus({\n        x: int(7)\n    })\n");
        // In the traits, hex 13 means one sealed member and no dynamic ones, and 15 is the length
        // of the ten-letter class name (10 * 2 + 1). The object fills the payload field, so its
        // members print one level deeper than in the row above.
        QTest::newRow("unknown class inside a record")
            << QStringList()
            << Wire().typed(QStringLiteral("sylvara.client.Message")).raw(hx("0a 13 15") + "game.Bonus" + hx("03 78 06 03 79")).bytes()
            << QStringLiteral("sylvara.client.Message (\n    payload: game::Bonus({\n        x: String(y)\n    })\n)\n");
    }
    void prints()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QString, expected);
        const Run run = amfDump(args, input);
        // The error text is compared first because QCOMPARE leaves the function on failure; a
        // failed run thus reports the tool's own message, not just a wrong status.
        QCOMPARE(run.err, QString());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, expected);
    }

    // Small messages that stand for huge graphs print within a bound and end.
    void hostileMessagesEndBounded_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::newRow("arrays nested twice") << hostile::nestedTwice(40);
        QTest::newRow("one string many times") << hostile::repeatedString(100 * 1024, 20000);
        QTest::newRow("unknown push of a huge graph") << hostile::inMessage(hostile::nestedTwice(40, 1));
        // The trailing x makes these 5 MiB of digits no number. An error that quoted the text
        // whole would break the 64 KiB limit on the error stream.
        QTest::newRow("megabytes of decimal text")
            << Wire().decimal(QString(5 * 1024 * 1024, u'9') + QStringLiteral("x")).bytes();
    }
    void hostileMessagesEndBounded()
    {
        QFETCH(QByteArray, input);
        const Run run = amfDump({}, input);
        // Both a bounded print and a clean decode error will do; a timeout (-1), a crash (-2) and
        // a usage error (2) do not.
        QVERIFY2(run.exitCode == 0 || run.exitCode == 1, qPrintable(QString::number(run.exitCode)));
        QVERIFY(run.out.size() < 8 * 1024 * 1024);
        QVERIFY(run.err.size() < 64 * 1024);
    }

    void fails_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error");
        // The two class names alone take 44 characters, so 40 bytes end before the first jackpot
        // field.
        QTest::newRow("truncated") << QStringList() << jackpotPush().left(40) << 1 << "DecodeError at byte";
        // An externalizable body of an unknown class cannot be read: its layout is the class's own.
        QTest::newRow("unknown externalizable class") << QStringList() << Wire().typed(QStringLiteral("game.Unknown")).bytes() << 1
                                                      << "game.Unknown";
        QTest::newRow("unknown enumeration name")
            << QStringList()
            << Wire().enumeration(QStringLiteral("logic.api.gamelogic.FeatureID"), QStringLiteral("NOPE")).bytes() << 1
            << "Invalid logic.api.gamelogic::FeatureID value: NOPE";
        QTest::newRow("empty input") << QStringList() << QByteArray() << 1 << "DecodeError at byte 0";
        QTest::newRow("not hex") << QStringList{QStringLiteral("--hex")} << QByteArray("0a zz") << 2 << "hex digits";
        QTest::newRow("odd hex") << QStringList{QStringLiteral("--hex")} << QByteArray("0a 0") << 2 << "hex digits";
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--json")} << QByteArray() << 2 << "usage";
    }
    void fails()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        const Run run = amfDump(args, input);
        QCOMPARE(run.exitCode, exitCode);
        // The expected error is a fragment, so the wording around it and the byte offset may
        // change without breaking the row.
        QVERIFY2(run.err.contains(error), qPrintable(run.err));
        // A failed run must leave standard output empty: no part of a record may appear before the
        // error is found.
        QCOMPARE(run.out, QString());
    }
};

QTEST_GUILESS_MAIN(tst_AmfDump)
#include "tst_amfdump.moc"
