#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGINT reach the event loop as a signal, so a terminated app
// still runs its orderly exit (the lobby's notice, the exit URL).
class TerminationSignal : public QObject
{
    Q_OBJECT

public:
    explicit TerminationSignal(QObject *parent = nullptr);
    ~TerminationSignal() override;

Q_SIGNALS:
    void terminated();

private:
    QSocketNotifier *m_notifier = nullptr;
};
