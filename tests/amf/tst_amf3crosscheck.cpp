/*
 * Each data row gives a value as JSON text, which the peer encodes to AMF3 and our reader decodes;
 * describe() turns the result back into JSON to compare with the row. Most rows then go the other
 * way: the decoded value is encoded by our writer and the peer must read the same description out
 * of it. All exchange with the peer goes through runPeer(), one process per call, with AMF3 bytes
 * carried as hex text. initTestCase() must succeed first, because it sets the node path and
 * working directory that runPeer() uses.
 */
#include "AmfTestRecords.h"
#include "AmfTestUtil.h"

#include "amf/ClassAliasRegistry.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// Our codec against an AMF3 implementation we did not write, run under Node:
// messages it writes are read by us, and ours are read by it. That library
// starts fresh reference tables for every value an externalizable body
// writes, so it only reads our messages that need no reference across a body.
class TestAmf3CrossCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void peerAndWe_data();
    void peerAndWe();
    void peerReadsOurStandaloneRecords();

private:
    // Returns the script's trimmed output, or an empty array if the run failed.
    QByteArray runPeer(const QString &mode, const QByteArray &input);
    QString m_node;
    QString m_dir;
};

// The same description the peer's script prints: typed objects as {"$": alias, fields}.
static QJsonValue describe(const QVariant &value)
{
    const QMetaType type = value.metaType();
    switch (type.id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return QJsonValue::Null;
    case QMetaType::Bool:
        return value.toBool();
    // JSON has a single number type, so an integer 3 and a double 3.0 get the same description.
    // That is what lets a row pass when the two writers choose different number forms.
    case QMetaType::Int:
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        // A null string becomes JSON null, while an empty but non-null one stays a string, so
        // mixing the two up shows as a mismatch.
        return value.toString().isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(value.toString());
    case QMetaType::QDateTime:
        // Milliseconds since the epoch, so the comparison does not depend on the time zone the
        // QDateTime carries.
        return QJsonObject{{QStringLiteral("$date"), double(value.toDateTime().toMSecsSinceEpoch())}};
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant &v : value.toList())
            array.append(describe(v));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), describe(it.value()));
        return object;
    }
    default:
        break;
    }
    // Custom types get their metatype id at run time, so they cannot be case labels and are tested
    // here. The amount is compared as text, so digits count: "-12.50" read back as "-12.5" would
    // fail.
    if (type == QMetaType::fromType<DecimalAmount>()) {
        const auto d = value.value<DecimalAmount>();
        if (d.isNull())
            return QJsonValue::Null;
        return QJsonObject{{QStringLiteral("$"), DecimalAmount::amfAlias()}, {QStringLiteral("text"), d.toString()}};
    }
    // The flag matches a pointer to any QObject subclass, so record types need no branch of their
    // own. The object's class must have an entry in the alias registry.
    if (type.flags() & QMetaType::PointerToQObject) {
        QObject *object = value.value<QObject *>();
        if (!object)
            return QJsonValue::Null;
        const QString alias = ClassAliasRegistry::findFor(object)->alias;
        QJsonObject out{{QStringLiteral("$"), alias}};
        if (auto *e = qobject_cast<NamedEnum *>(object)) {
            out.insert(QStringLiteral("name"), e->name());
        } else if (auto *c = qobject_cast<ArrayCollection *>(object)) {
            out.insert(QStringLiteral("source"), describe(c->source()));
        } else if (auto *r = qobject_cast<WireRecord *>(object)) {
            // Values are described recursively, so nested records work. The order of the fields
            // does not matter, since QJsonObject compares by key.
            for (const QMetaProperty &p : r->wireFields())
                out.insert(QString::fromLatin1(p.name()), describe(p.read(r)));
        }
        return out;
    }
    // A type not handled above yields a marker string naming it, so the failed comparison tells
    // which type is lacking.
    return QStringLiteral("<unsupported %1>").arg(QString::fromLatin1(type.name()));
}

// Qt Test runs this once before the other tests, and a skip here skips them all.
void TestAmf3CrossCheck::initTestCase()
{
    registerTestRecords();
    m_node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
    if (m_node.isEmpty() || npm.isEmpty())
        QSKIP("node or npm is not installed: the AMF3 cross-check needs both");

    // QL_SOURCE_DIR has to point at the source tree; if it does not, the copy below fails and
    // reports the file name.
    const QString source = qEnvironmentVariable("QL_SOURCE_DIR") + QStringLiteral("/tests/amf/crosscheck");
    m_dir = QCoreApplication::applicationDirPath() + QStringLiteral("/amf-crosscheck");
    QDir().mkpath(m_dir);
    for (const char *name : {"package.json", "package-lock.json", "crosscheck.js"}) {
        const QString target = m_dir + QLatin1Char('/') + QLatin1String(name);
        // QFile::copy() refuses to overwrite, so a copy from an earlier run has to go first or
        // script changes would never arrive. The result is ignored because on a first run there is
        // nothing to remove.
        QFile::remove(target);
        QVERIFY2(QFile::copy(source + QLatin1Char('/') + QLatin1String(name), target), name);
    }
    // An install from an earlier run is reused. The copying above must come first, as "npm ci"
    // works from the package and lock files in its directory.
    if (!QFile::exists(m_dir + QStringLiteral("/node_modules/amf3-ts/package.json"))) {
        QProcess install;
        install.setWorkingDirectory(m_dir);
        // Without a network (or a resolver) the registry fails fast and the
        // check is skipped, instead of npm retrying for minutes.
        install.start(npm, {QStringLiteral("ci"), QStringLiteral("--no-audit"), QStringLiteral("--no-fund"),
                            QStringLiteral("--ignore-scripts"), QStringLiteral("--prefer-offline"),
                            QStringLiteral("--fetch-retries=1"), QStringLiteral("--fetch-timeout=20000")});
        // Waits up to three minutes; a failure to start npm also ends in the skip.
        if (!install.waitForFinished(180000) || install.exitCode() != 0)
            QSKIP(qPrintable(QStringLiteral("the npm registry could not provide the peer library: %1")
                                 .arg(QString::fromUtf8(install.readAllStandardError()).left(300))));
    }
}

QByteArray TestAmf3CrossCheck::runPeer(const QString &mode, const QByteArray &input)
{
    QProcess peer;
    peer.setWorkingDirectory(m_dir);
    peer.start(m_node, {QStringLiteral("crosscheck.js"), mode});
    peer.write(input);
    // Closing the channel gives the script end of input on its stdin.
    peer.closeWriteChannel();
    // A failed start, a run over 30 seconds and a non-zero exit are treated alike: a warning with
    // the peer's error output, then an empty result.
    if (!peer.waitForFinished(30000) || peer.exitCode() != 0) {
        qWarning().noquote() << "peer" << mode << "failed:" << peer.readAllStandardError();
        return {};
    }
    return peer.readAllStandardOutput().trimmed();
}

void TestAmf3CrossCheck::peerAndWe_data()
{
    // The column names must match the QFETCH names in peerAndWe().
    QTest::addColumn<QByteArray>("description");
    QTest::addColumn<bool>("freshTables");  // the peer's message references across bodies
    QTest::addColumn<bool>("sameBytes");    // our writer gives exactly the peer's bytes
    const auto row = [](const char *name, const char *json, bool fresh, bool same) {
        QTest::newRow(name) << QByteArray(json) << fresh << same;
    };
    // The repeated "a" can be sent as a string reference. AMF3 integers have 29 bits, from
    // -268435456 to 268435455, so the first large number just fits and the second, one past the
    // top, has to travel as a double. The escapes stay as JSON escapes in the raw literal and give
    // characters of two and three UTF-8 bytes.
    row("plain values",
        R"([1, 2.5, "a", "a", true, null, {"x": 1, "y": [1, 2]}, {"$date": 1609459200000},
            -268435456, 268435456, "\u00e9\u20ac", ""])",
        false, true);
    row("request",
        R"({"$": "test.wire.MethodInvocation", "payload": null,
            "method": {"$": "test.wire.Method", "name": "END_GAME"}, "requestId": "r-1"})",
        false, true);
    row("balance",
        R"({"$": "test.wire.Balance", "balance": {"$": "java.math.BigDecimal", "text": "-12.50"}, "currency": "EUR"})",
        false, true);
    row("slot bet",
        R"({"$": "test.wire.slot.SlotBet", "denom": {"$": "java.math.BigDecimal", "text": "0.01"},
            "bet_per_line": 5, "extra_bet": 0.5, "num_of_lines": 20})",
        false, true);
    // Whole reals arrive in the integer form: we read them, and write them back as doubles.
    row("whole real as integer",
        R"({"$": "test.wire.slot.SlotBet", "denom": null, "bet_per_line": 1, "extra_bet": 3, "num_of_lines": 9})",
        false, false);
    // Nested bodies repeat strings such as "EUR" and "currency", so this row depends on how
    // references cross bodies. With fresh tables on, peerAndWe() stops after reading, and the last
    // flag has no effect.
    row("start-game reply",
        R"({"$": "test.wire.MethodInvocation", "method": {"$": "test.wire.Method", "name": "START_GAME"},
            "requestId": "5F0B8C2A-7D43-4E19-9A6B-3C1D2E4F5A6B",
            "payload": {"$": "test.wire.GameResponse",
              "balance": {"$": "test.wire.Balance", "balance": {"$": "java.math.BigDecimal", "text": "1234567.89"},
                          "currency": "EUR"},
              "data": {"$": "test.wire.HistoryItem",
                "betting_param": {"$": "test.wire.slot.SlotBet", "denom": {"$": "java.math.BigDecimal", "text": "0.01"},
                                  "bet_per_line": 5, "extra_bet": 0.5, "num_of_lines": 20},
                "features": {"$": "flex.messaging.io.ArrayCollection", "source": [1, "two"]},
                "game_current_state": {"$": "test.wire.GameState", "free_spins": 12, "multiplier": 2.5},
                "status": {"$": "test.wire.Status", "name": "FINISHED"},
                "winLimit": {"$": "java.math.BigDecimal", "text": "250000.00"}},
              "jackpot": {"$": "test.wire.Jackpot", "amount": {"$": "java.math.BigDecimal", "text": "98765.43"},
                          "currency": "EUR", "id": 7, "name": "Grand"}}})",
        true, false);
}

void TestAmf3CrossCheck::peerAndWe()
{
    QFETCH(QByteArray, description);
    QFETCH(bool, freshTables);
    QFETCH(bool, sameBytes);
    // The brackets make an array of any value, even a bare number, and at(0) takes it out again.
    // Malformed JSON gives an empty array, so at(0) is undefined and the next check catches a bad
    // row.
    const QJsonValue expected = QJsonDocument::fromJson("[" + description + "]").array().at(0);
    QVERIFY(!expected.isUndefined());

    // The peer writes; we read.
    const QByteArray peerBytes = QByteArray::fromHex(runPeer(QStringLiteral("encode"), description));
    QVERIFY(!peerBytes.isEmpty());
    Amf3Limits options;
    options.freshTablesPerBodyValue = freshTables;
    // Stays in scope to the end of the test, while the decoded value is described and encoded
    // again.
    QObject owner;
    const Amf3Decoded decoded = Amf3Reader::decode(peerBytes, &owner, options);
    QVERIFY2(decoded, qPrintable(decoded.error.message));
    QCOMPARE(describe(decoded.value), expected);
    if (freshTables)
        return; // the peer cannot read the references a standard writer makes here

    // We write; the peer reads.
    const QByteArray ours = encodeOrDie(decoded.value);
    // Spaced hex makes a differing byte easy to find in the failure message.
    if (sameBytes)
        QCOMPARE(ours.toHex(' '), peerBytes.toHex(' '));
    // This runs even where the bytes may differ: the peer must still read the same value. If it
    // fails, the empty output becomes "[]", whose at(0) is undefined and does not equal the
    // expected value.
    const QByteArray read = runPeer(QStringLiteral("decode"), ours.toHex());
    QCOMPARE(QJsonDocument::fromJson("[" + read + "]").array().at(0), expected);
}

// Here nothing comes from the peer first: the expected value is describe() applied to our own
// object.
void TestAmf3CrossCheck::peerReadsOurStandaloneRecords()
{
    // Records built on our side, each with no string repeated across bodies.
    auto *jackpot = new TestJackpot(this);
    // An amount in exponent form, which the data rows lack; its text must survive the trip through
    // the peer.
    jackpot->setAmount(*DecimalAmount::parse(u"1E+3"));
    jackpot->setCurrency(QStringLiteral("USD"));
    // A fraction cannot take the AMF3 integer form, so this field travels as a double.
    jackpot->setId(-1.25);
    jackpot->setName(QStringLiteral("Mega"));
    const QByteArray read = runPeer(QStringLiteral("decode"), encodeOrDie(QVariant::fromValue(jackpot)).toHex());
    QCOMPARE(QJsonDocument::fromJson("[" + read + "]").array().at(0), describe(QVariant::fromValue(jackpot)));
}

// Creates a QCoreApplication, which applicationDirPath() needs, without requiring a display.
QTEST_GUILESS_MAIN(TestAmf3CrossCheck)
#include "tst_amf3crosscheck.moc"
