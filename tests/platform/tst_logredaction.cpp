#include "platform/LogRedaction.h"

#include <QUrl>
#include <QtTest>

namespace {
QStringList captured;
void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    captured << message;
}
} // namespace

class TestLogRedaction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void urlFormsAreReplaced_data();
    void urlFormsAreReplaced();
    void scopesNestAndEnd();

private:
    QtMessageHandler m_previous = nullptr;
};

void TestLogRedaction::init()
{
    captured.clear();
    m_previous = qInstallMessageHandler(capture);
}

void TestLogRedaction::cleanup()
{
    qInstallMessageHandler(m_previous);
}

void TestLogRedaction::urlFormsAreReplaced_data()
{
    const QUrl url(QStringLiteral("http://127.0.0.1:9/back?params=%7B%22cookies%22%3A%22sid%3DCOOKIEMARK%22%7D"));
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("written");
    QTest::newRow("as text") << url << url.toString();
    QTest::newRow("encoded") << url << QString::fromUtf8(url.toEncoded());
    QTest::newRow("decoded") << url << QUrl::fromPercentEncoding(url.toEncoded());
    QTest::newRow("query alone, encoded") << url << url.query(QUrl::FullyEncoded);
    QTest::newRow("query alone, decoded") << url << url.query(QUrl::FullyDecoded);
}

void TestLogRedaction::urlFormsAreReplaced()
{
    QFETCH(QUrl, url);
    QFETCH(QString, written);
    {
        const ScopedLogRedaction redaction(url);
        qWarning("cannot open '%s'", qPrintable(written));
    }
    QVERIFY2(captured.size() == 1, qPrintable(captured.join(QLatin1String(" // "))));
    QVERIFY2(!captured.first().contains(QLatin1String("COOKIEMARK")), qPrintable(captured.first()));
    QVERIFY(captured.first().startsWith(QLatin1String("cannot open '")));
}

void TestLogRedaction::scopesNestAndEnd()
{
    {
        const ScopedLogRedaction outer({QStringLiteral("OUTERMARK")}, QStringLiteral("<outer>"));
        {
            const ScopedLogRedaction inner({QStringLiteral("INNERMARK")}, QStringLiteral("<inner>"));
            qWarning("OUTERMARK INNERMARK");
        }
        qWarning("OUTERMARK INNERMARK");
    }
    qWarning("OUTERMARK");
    QCOMPARE(captured, (QStringList{QStringLiteral("<outer> <inner>"), QStringLiteral("<outer> INNERMARK"),
                                    QStringLiteral("OUTERMARK")}));
}

QTEST_GUILESS_MAIN(TestLogRedaction)
#include "tst_logredaction.moc"
