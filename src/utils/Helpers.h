#pragma once

#include "utils/RepeatTimer.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace utils {

// Sets "visible" to show, and "includeInLayout" too when layout is true; a
// property that already holds the wanted value is not written.
void showElement(QObject *element, bool show = true, bool layout = true);
void hideElement(QObject *element, bool layout = true);

// Runs task once, delayMs later, from the event loop (never inside this
// call). Stopping or resetting the returned timer before it fires cancels
// the call; starting it again runs the whole delay anew. A running timer
// keeps itself alive; once it has stopped (run, stopped or reset) it lives
// only as long as a handle the caller keeps. With a context, the task never
// runs after the context is gone.
std::shared_ptr<RepeatTimer> scheduleTask(std::function<void()> task, int delayMs = 0, QObject *context = nullptr);

// Null-safe timer calls.
inline void startTimer(RepeatTimer *timer) { if (timer) timer->start(); }
inline void stopTimer(RepeatTimer *timer) { if (timer) timer->stop(); }
inline void resetTimer(RepeatTimer *timer) { if (timer) timer->reset(); }

// "1", "true", "yes" and "0", "false", "no" in any case; any other non-empty
// text is true, null and "" are false. Not trimmed.
bool parseBool(const QString &text);

inline QDateTime now() { return QDateTime::currentDateTime(); }

// Documents an expectation and has no effect: the code after a failed check
// runs as if it had passed. Named apart from the standard assert macro.
inline void expectThat(bool condition, const QString &message = QString())
{
    Q_UNUSED(condition);
    Q_UNUSED(message);
}

} // namespace utils
