#pragma once

#include <thread>

// Qt's one-time set-ups that the first screens wait for on the main thread,
// started on a thread of their own as soon as the application object exists:
// the TLS back end (every WebSocket and network request reads its default
// configuration, which loads OpenSSL) and the system's font list (the first
// text laid out reads it). Both are guarded by Qt's own locks, so whichever
// side comes second waits for, or reuses, the other's work. The destructor
// waits for the thread.
class StartupWarmUp
{
public:
    StartupWarmUp();
    ~StartupWarmUp();
    StartupWarmUp(const StartupWarmUp &) = delete;
    StartupWarmUp &operator=(const StartupWarmUp &) = delete;

    // The work itself, on the calling thread.
    static void run();

private:
    std::thread m_thread;
};
