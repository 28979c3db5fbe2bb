#include "platform/gui/ImmediateFrame.h"

#include "support/HeldPlatformUpdates.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// A frame asked for at once goes out without the platform's wait for more
// changes. This program sets that wait to an hour, so a frame that went
// through the platform's update request would not come while a test runs:
// each frame seen here came from the immediate request or from the window's
// exposure, and each check that no frame came reads the window's own count
// after its posted events were delivered.
class tst_ImmediateFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void changeIsDrawnAtOnce();
    void hiddenWindowDrawsNothing();
    void noWindowIsNoRequest();

private:
    std::unique_ptr<QQuickWindow> m_window;
    QQuickItem *m_box = nullptr;
};

void tst_ImmediateFrame::init()
{
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(200, 100);
    m_box = new QQuickItem(m_window->contentItem());
    m_box->setSize(QSizeF(50, 50));
}

void tst_ImmediateFrame::cleanup()
{
    m_window.reset();
}

void tst_ImmediateFrame::changeIsDrawnAtOnce()
{
    QSignalSpy swapped(m_window.get(), &QQuickWindow::frameSwapped);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_COMPARE(swapped.count(), 1); // the exposure's own frame

    m_box->setX(80);
    ImmediateFrame::request(m_window.get());
    QTRY_COMPARE(swapped.count(), 2);

    // The platform's own request is still pending an hour away: a second
    // change asked for at once is drawn as well.
    m_box->setX(20);
    ImmediateFrame::request(m_window.get());
    QTRY_COMPARE(swapped.count(), 3);
}

void tst_ImmediateFrame::hiddenWindowDrawsNothing()
{
    QSignalSpy swapped(m_window.get(), &QQuickWindow::frameSwapped);
    m_box->setX(80);
    ImmediateFrame::request(m_window.get());
    QCoreApplication::sendPostedEvents(m_window.get());
    QCOMPARE(swapped.count(), 0);
}

void tst_ImmediateFrame::noWindowIsNoRequest()
{
    ImmediateFrame::request(nullptr);
    QCoreApplication::sendPostedEvents();
}

QL_TEST_MAIN_WITH_HELD_UPDATES(tst_ImmediateFrame)

#include "tst_immediateframe.moc"
