#include "platform/gui/StartupWarmUp.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QtTest>

// The start-up warm-up runs beside the main thread's own first use of the
// same set-ups: both sides see the same fonts and TLS configuration, and an
// application that ends at once (a second start handing its link over) waits
// for the thread instead of leaving it running.
class tst_StartupWarmUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mainThreadUsesTheSameSetUpsMeanwhile();
    void endingAtOnceWaitsForTheThread();
};

void tst_StartupWarmUp::mainThreadUsesTheSameSetUpsMeanwhile()
{
    QStringList families;
    QSslConfiguration configuration;
    {
        const StartupWarmUp warmUp;
        families = QFontDatabase::families();
        configuration = QSslConfiguration::defaultConfiguration();
    }
    QVERIFY(!families.isEmpty());
    QCOMPARE(QFontDatabase::families(), families);
    QVERIFY(QSslSocket::supportsSsl());
    QCOMPARE(QSslConfiguration::defaultConfiguration(), configuration);
}

void tst_StartupWarmUp::endingAtOnceWaitsForTheThread()
{
    for (int i = 0; i < 3; ++i)
        StartupWarmUp warmUp;
    StartupWarmUp::run(); // again on this thread: already done, nothing changes
    QVERIFY(!QFontDatabase::families().isEmpty());
}

QTEST_MAIN(tst_StartupWarmUp)
#include "tst_startupwarmup.moc"
