/*
 * Holds the desktop's screen saver off while a game runs, through asynchronous D-Bus calls on
 * desktop Linux; elsewhere a request to stay active is only logged. setStayActive records the
 * wish, then inhibit sends a request whose answer brings a cookie, and release hands that cookie
 * back. Since the wish can change while an answer is on its way, the answer handler checks the
 * latest wish before it emits settled.
 */
#include "SleepMode.h"

#include "PlatformLogging.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace {
// The system keeps its own idle policy.
class SystemSleepMode final : public SleepMode
{
public:
    using SleepMode::SleepMode;
    void setStayActive(bool stayActive) override
    {
        if (stayActive)
            qCInfo(lcPlatform) << "this platform keeps its own idle mode";
    }
};
} // namespace

std::unique_ptr<SleepMode> SleepMode::createForPlatform(QObject *parent)
{
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    return std::make_unique<ScreenSaverSleepMode>(QDBusConnection::sessionBus(), parent);
#else
    return std::make_unique<SystemSleepMode>(parent);
#endif
}

ScreenSaverSleepMode::ScreenSaverSleepMode(const QDBusConnection &bus, QObject *parent)
    : SleepMode(parent)
    , m_bus(bus)
{
}

ScreenSaverSleepMode::~ScreenSaverSleepMode()
{
    m_wanted = false;
    release();
    // With no request pending, release has already handed back whatever cookie was held, so
    // nothing is left to do.
    if (!m_asking)
        return;
    // The answer to an Inhibit is still on its way: whoever outlives this
    // object lets go of that inhibition once its cookie comes.
    auto *late = new QDBusPendingCallWatcher(m_inhibitCall);
    // The watcher has no parent and is its own context, so it survives this object. The lambda
    // copies the bus connection because m_bus will be gone by then.
    QObject::connect(late, &QDBusPendingCallWatcher::finished, late, [bus = m_bus](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        if (!reply.isError())
            sendRelease(bus, reply.value());
    });
}

void ScreenSaverSleepMode::setStayActive(bool stayActive)
{
    // Stored before acting: when false follows true at once, release finds no cookie yet, and the
    // answer handler relies on this flag to undo the inhibition.
    m_wanted = stayActive;
    if (stayActive)
        inhibit();
    else
        release();
}

void ScreenSaverSleepMode::inhibit()
{
    // One inhibition at a time, held or asked for. With true, false, true before the answer, the
    // first request still serves and its cookie is kept.
    if (m_cookie || m_asking)
        return;
    if (!m_bus.isConnected()) {
        qCInfo(lcPlatform) << "no session bus: the screen saver is left as it is";
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Inhibit"));
    const QString app = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Quaylight")
                                                                      : QCoreApplication::applicationName();
    call << app << QStringLiteral("A game is running");
    m_asking = true;
    m_inhibitCall = m_bus.asyncCall(call);
    auto *watcher = new QDBusPendingCallWatcher(m_inhibitCall, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        // After an error neither guard in inhibit is set, so the next setStayActive(true) asks
        // again.
        m_asking = false;
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError()) {
            qCInfo(lcPlatform).noquote() << "the screen saver cannot be held off:" << reply.error().message();
        } else {
            m_cookie = reply.value();
            // Asked to let go while the answer was on its way.
            if (!m_wanted)
                release();
        }
        Q_EMIT settled();
    });
}

void ScreenSaverSleepMode::release()
{
    if (!m_cookie)
        return;
    const uint cookie = *m_cookie;
    // Emptied before sending, so a repeated release sends no second UnInhibit for the same cookie.
    m_cookie.reset();
    sendRelease(m_bus, cookie);
}

void ScreenSaverSleepMode::sendRelease(QDBusConnection bus, uint cookie)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("UnInhibit"));
    call << cookie;
    // No answer is awaited: leaving the bus at exit ends the inhibition too.
    bus.send(call);
}
