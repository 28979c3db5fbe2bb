/*
 * Checks that ScreenSaverSleepMode takes a screen saver inhibition over D-Bus and gives it back,
 * also when it is switched off or destroyed before the answer arrives. initTestCase starts a
 * private dbus-daemon and opens the client connection; init then registers a fresh
 * ScreenSaverService on a second connection for each test. The calls travel through the daemon and
 * are answered from this program's event loop, so the tests wait on the settled signal or retry a
 * comparison instead of reading results at once. The service's call log and released cookies show
 * what reached the desktop side.
 */
#include "platform/SleepMode.h"
#include "shell/ShellRuntime.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// A round trip through the test's own bus daemon; generous for a busy machine.
constexpr int BusTimeoutMs = 30000;

namespace {
// The desktop's screen saver as the session bus offers it: hands out a
// cookie per Inhibit and records every call.
class ScreenSaverService : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    QStringList calls;
    QList<uint> released;
    // Raised before it is returned, so the first cookie is 42 and the second 43, the numbers the
    // tests compare with.
    uint next = 41;
public Q_SLOTS:
    uint Inhibit(const QString &application, const QString &reason)
    {
        calls << QStringLiteral("Inhibit %1: %2").arg(application, reason);
        return ++next;
    }
    void UnInhibit(uint cookie)
    {
        calls << QStringLiteral("UnInhibit %1").arg(cookie);
        released << cookie;
    }
};
} // namespace

class TestSleepMode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void followsTheGame_data();
    void followsTheGame();
    void releasedWhenGone();
    void releasedWhenLetGoBeforeTheAnswer();
    void releasedWhenGoneBeforeTheAnswer();
    void noScreenSaverOnTheBus();
    void shellRuntimeKeepsTheDesktopAwake();

private:
    // Looks up the connection that initTestCase opened under this name; it is not connected before
    // that.
    QDBusConnection client() const { return QDBusConnection(QStringLiteral("sleepmode-client")); }

    QProcess m_daemon;
    QString m_address;
    std::unique_ptr<ScreenSaverService> m_service;
};

void TestSleepMode::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed here");
    // With --nofork the daemon stays this process's child, so terminate in cleanupTestCase reaches
    // it. --print-address writes the address as one line on standard output.
    m_daemon.start(daemon, {QStringLiteral("--session"), QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    QVERIFY(m_daemon.waitForStarted(30000));
    // Output can arrive in pieces, so this loops until a whole line is there and fails if 30
    // seconds pass without new output.
    while (!m_daemon.canReadLine())
        QVERIFY2(m_daemon.waitForReadyRead(30000), m_daemon.readAllStandardError().constData());
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    QVERIFY(!m_address.isEmpty());
    // The app's own session bus is this one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    // Qt opens the shared session bus on first use and keeps it, so the variable above has to be
    // set before anything asks for that bus. This named connection is separate from it.
    QVERIFY(QDBusConnection::connectToBus(m_address, QStringLiteral("sleepmode-client")).isConnected());
}

void TestSleepMode::cleanupTestCase()
{
    QDBusConnection::disconnectFromBus(QStringLiteral("sleepmode-client"));
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(30000);
    }
}

void TestSleepMode::init()
{
    // A new service per test and data row restarts the cookies at 42 and empties the logs.
    m_service = std::make_unique<ScreenSaverService>();
    QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("screensaver"));
    QVERIFY(bus.isConnected());
    QVERIFY(bus.registerService(ScreenSaverSleepMode::Service));
    QVERIFY(bus.registerObject(ScreenSaverSleepMode::Path, m_service.get(), QDBusConnection::ExportAllSlots));
}

void TestSleepMode::cleanup()
{
    // The object is taken off the bus and the connection closed before the service is destroyed,
    // so no call can reach a deleted object.
    QDBusConnection bus(QStringLiteral("screensaver"));
    bus.unregisterObject(ScreenSaverSleepMode::Path);
    bus.unregisterService(ScreenSaverSleepMode::Service);
    QDBusConnection::disconnectFromBus(QStringLiteral("screensaver"));
    m_service.reset();
}

void TestSleepMode::followsTheGame_data()
{
    // The settings are passed to setStayActive in order; expected is the whole call log the
    // service should then hold.
    QTest::addColumn<QList<bool>>("settings");
    QTest::addColumn<QStringList>("expected");
    const QString inhibit = QStringLiteral("Inhibit tst_sleepmode: A game is running");
    QTest::newRow("kept awake") << QList<bool>{true} << QStringList{inhibit};
    QTest::newRow("asked twice, held once") << QList<bool>{true, true} << QStringList{inhibit};
    QTest::newRow("kept awake, then let go") << QList<bool>{true, false} << QStringList{inhibit, QStringLiteral("UnInhibit 42")};
    QTest::newRow("never asked") << QList<bool>{false} << QStringList();
}

void TestSleepMode::followsTheGame()
{
    QFETCH(QList<bool>, settings);
    QFETCH(QStringList, expected);
    ScreenSaverSleepMode mode(client());
    QSignalSpy settled(&mode, &ScreenSaverSleepMode::settled);
    for (const bool stayActive : settings) {
        mode.setStayActive(stayActive);
        // Waits for the first request alone. In the "asked twice" row the spy already holds a
        // signal at the second true, and waiting again would time out because that request sends
        // nothing.
        if (stayActive && settled.isEmpty())
            QVERIFY(settled.wait(30000));
    }
    // UnInhibit arrives after setStayActive has returned, so the log is compared until it matches
    // or the time is up.
    QTRY_COMPARE_WITH_TIMEOUT(m_service->calls, expected, BusTimeoutMs);
    QCOMPARE(mode.isInhibited(), settings.last());
}

void TestSleepMode::releasedWhenGone()
{
    {
        ScreenSaverSleepMode mode(client());
        QSignalSpy settled(&mode, &ScreenSaverSleepMode::settled);
        mode.setStayActive(true);
        QVERIFY(settled.wait(30000));
        QVERIFY(mode.isInhibited());
    }
    // The test never calls setStayActive(false): destroying the object released cookie 42.
    QTRY_COMPARE_WITH_TIMEOUT(m_service->released, QList<uint>{42}, BusTimeoutMs);
}

// Gone while the answer to its Inhibit is still on its way: the inhibition
// it asked for is let go once that answer comes.
void TestSleepMode::releasedWhenGoneBeforeTheAnswer()
{
    {
        ScreenSaverSleepMode mode(client());
        mode.setStayActive(true);
    }
    // No event loop ran inside the block, so the object was gone before it could handle the
    // answer. The two calls are Inhibit and the UnInhibit that follows it.
    QTRY_COMPARE_WITH_TIMEOUT(m_service->calls.size(), 2, BusTimeoutMs);
    QCOMPARE(m_service->released, QList<uint>{42});
}

void TestSleepMode::releasedWhenLetGoBeforeTheAnswer()
{
    ScreenSaverSleepMode mode(client());
    QSignalSpy settled(&mode, &ScreenSaverSleepMode::settled);
    mode.setStayActive(true);
    mode.setStayActive(false); // the answer to Inhibit is still on its way
    // Both requests were made without returning to the event loop, so the cookie was not yet known
    // when the second came. The release has to wait for it.
    QVERIFY(settled.wait(30000));
    QTRY_COMPARE_WITH_TIMEOUT(m_service->released, QList<uint>{42}, BusTimeoutMs);
    QVERIFY(!mode.isInhibited());
}

void TestSleepMode::noScreenSaverOnTheBus()
{
    // The framework calls cleanup again after this test, so init at the end puts the service back
    // for it to remove.
    cleanup(); // nobody offers the screen saver now
    ScreenSaverSleepMode mode(client());
    QSignalSpy settled(&mode, &ScreenSaverSleepMode::settled);
    mode.setStayActive(true);
    // settled is emitted for a failed request too, so a caller waiting for it is not left hanging
    // when no screen saver answers.
    QVERIFY(settled.wait(30000));
    QVERIFY(!mode.isInhibited());
    mode.setStayActive(false);
    init();
}

void TestSleepMode::shellRuntimeKeepsTheDesktopAwake()
{
    {
        QtShellRuntime runtime;
        runtime.setKeepAwake(true);
        // Each step waits for the bus before the next, which fixes the order: Inhibit gives 42,
        // UnInhibit 42, and the third call, Inhibit, gives 43. Destroying the runtime then
        // releases 43.
        QTRY_COMPARE_WITH_TIMEOUT(m_service->calls.size(), 1, BusTimeoutMs);
        QVERIFY(m_service->calls.first().startsWith(QLatin1String("Inhibit ")));
        runtime.setKeepAwake(false);
        QTRY_COMPARE_WITH_TIMEOUT(m_service->released, QList<uint>{42}, BusTimeoutMs);
        runtime.setKeepAwake(true);
        QTRY_COMPARE_WITH_TIMEOUT(m_service->calls.size(), 3, BusTimeoutMs);
    }
    // Gone with the app: let go as well.
    QTRY_COMPARE_WITH_TIMEOUT(m_service->released, (QList<uint>{42, 43}), BusTimeoutMs);
}

QTEST_GUILESS_MAIN(TestSleepMode)
#include "tst_sleepmode.moc"
