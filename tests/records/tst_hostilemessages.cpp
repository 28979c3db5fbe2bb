// Messages that stand for huge graphs through AMF3 references: every text
// made from one (record text, log line, error) and its re-encoding stay
// bounded, and end with a result or a clean error.

#include "HostileMessages.h"
#include "RecordTestUtil.h"

#include "logic/api/RecordError.h"
#include "logic/api/ToString.h"

#include <QtTest>

class tst_HostileMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { WireClassRegistration::registerAll(); }

    void boundedTextAndEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("encodes"); // whether the graph fits one message when written again
        QTest::newRow("arrays nested twice, 40 levels") << hostile::nestedTwice(40) << false;
        QTest::newRow("as an unknown push") << hostile::inMessage(hostile::nestedTwice(40, 1)) << false;
        QTest::newRow("100 KB string 20000 times") << hostile::repeatedString(100 * 1024, 20000) << true;
        QTest::newRow("string as an unknown push") << hostile::inMessage(hostile::repeatedString(100 * 1024, 20000))
                                                   << true;
        QTest::newRow("arrays nested twice, 23 levels") << hostile::nestedTwice(23) << false;
    }
    void boundedTextAndEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, encodes);
        QVERIFY(bytes.size() < 256 * 1024);
        const Decoded d = decodeMessage(bytes);
        QVERIFY2(d.result, qPrintable(d.result.error.message));

        const QString text = ToString::objectAsString(d.result.value);
        QVERIFY2(text.size() < 4 * 1024 * 1024, qPrintable(QString::number(text.size())));
        QVERIFY(text.endsWith(u')') || text.endsWith(u'}'));
        QVERIFY(text.contains(QStringLiteral("...")));

        const Amf3Encoded again = Amf3Writer::encode(d.result.value);
        if (encodes) {
            QVERIFY2(again, qPrintable(again.error.message));
            QVERIFY(again.bytes.size() <= 8 * 1024 * 1024);
        } else {
            QVERIFY(!again);
            QCOMPARE(again.error.message, QStringLiteral("the message would exceed 8 MiB"));
        }
    }

    // A text made twice from the same graph is the same: the bound starts afresh for each.
    void eachTextHasItsOwnBound()
    {
        const Decoded d = decodeMessage(hostile::nestedTwice(30));
        QVERIFY2(d.result, qPrintable(d.result.error.message));
        const QString first = ToString::objectAsString(d.result.value);
        QCOMPARE(ToString::objectAsString(d.result.value), first);
        // And a small value after a large one prints whole.
        QCOMPARE(ToString::objectAsString(QVariantList{1, 2}), QStringLiteral("Array[2]={1, 2, }"));
    }
};

QTEST_GUILESS_MAIN(tst_HostileMessages)
#include "tst_hostilemessages.moc"
