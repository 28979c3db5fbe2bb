/*
 * Checks that ScopedLogRedaction replaces given texts in log messages while it lives and stops
 * when it is destroyed. Each test function and data row gets a fresh LogCapture from init, so the
 * captured list holds its own messages alone. A case logs inside the redaction scope and compares
 * the captured text after that scope has closed.
 */
#include "platform/LogRedaction.h"
#include "support/LogCapture.h"

#include <QUrl>
#include <QtTest>

#include <optional>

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
    const QStringList &captured() const { return m_capture->messages(); }

    // Optional so that init can build it and cleanup can destroy it around each row; captured()
    // dereferences it and is valid only between the two.
    std::optional<LogCapture> m_capture;
};

void TestLogRedaction::init()
{
    m_capture.emplace(LogCapture::Echo::Off);
}

void TestLogRedaction::cleanup()
{
    m_capture.reset();
}

void TestLogRedaction::urlFormsAreReplaced_data()
{
    // The mark sits inside percent-encoded JSON, so the same query reads differently as text in
    // each form, for example %22 against a plain quote. Redacting one spelling would let the
    // others through.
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
    // The message is still logged, once, with its own wording kept; just the address part is
    // replaced.
    QVERIFY2(captured().size() == 1, qPrintable(captured().join(QLatin1String(" // "))));
    QVERIFY2(!captured().first().contains(QLatin1String("COOKIEMARK")), qPrintable(captured().first()));
    QVERIFY(captured().first().startsWith(QLatin1String("cannot open '")));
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
    // With both scopes open both marks are replaced, after the inner one ends its mark shows
    // again, and after the outer one nothing is replaced.
    QCOMPARE(captured(), (QStringList{QStringLiteral("<outer> <inner>"), QStringLiteral("<outer> INNERMARK"),
                                      QStringLiteral("OUTERMARK")}));
}

QTEST_GUILESS_MAIN(TestLogRedaction)
#include "tst_logredaction.moc"
