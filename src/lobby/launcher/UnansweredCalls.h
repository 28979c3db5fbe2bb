#pragma once

#include "sylvara/client/websocket/SylvaraClient.h"

#include <QHash>
#include <QObject>
#include <QPointer>

#include <utility>

class SchedulerTimer;

// Notices game-server calls that go unanswered. Every call started has its
// own clock; when one has waited waitMs without its answer, overdue() comes
// (once, until every waiting call has been answered: then caughtUp()). The
// calls themselves are never timed out: a late answer still reaches its caller.
class UnansweredCalls : public QObject
{
    Q_OBJECT

public:
    explicit UnansweredCalls(int waitMs, QObject *parent = nullptr);

    // 0 (and no clock) while not watching.
    quint64 started();
    void answered(quint64 id);
    bool isOverdue() const { return m_overdue; }
    int waitingCount() const { return int(m_waiting.size()); }
    // The teardown: forgets every call and reports nothing more.
    void clear();
    // Calls started while off are not watched (the launcher's own
    // client information, which a server need not answer).
    void setWatching(bool on) { m_watching = on; }

Q_SIGNALS:
    void overdue();
    void caughtUp();

private:
    QHash<quint64, SchedulerTimer *> m_waiting;
    quint64 m_next = 0;
    int m_waitMs;
    bool m_overdue = false;
    bool m_watching = true;
};

// A game-server client whose calls are watched: the answer (result or
// fault) of each call is noted before its caller hears it.
template<class Client>
class WatchedClient final : public Client
{
public:
    template<class... Args>
    explicit WatchedClient(UnansweredCalls *calls, Args &&...args)
        : Client(std::forward<Args>(args)...)
        , m_calls(calls)
    {
    }

    void invoke(sylvara::client::Method *method, const QVariant &payload, SylvaraClient::Success success,
                SylvaraClient::Fault fault) override
    {
        QPointer<UnansweredCalls> calls = m_calls;
        const quint64 id = calls ? calls->started() : 0;
        const auto done = [calls, id] {
            if (calls)
                calls->answered(id);
        };
        try {
            Client::invoke(
                method, payload,
                [done, success = std::move(success)](RpcResultEvent *event) {
                    done();
                    if (success)
                        success(event);
                },
                [done, fault = std::move(fault)](RpcFaultEvent *event) {
                    done();
                    if (fault)
                        fault(event);
                });
        } catch (...) {
            done(); // never sent: nothing to wait for
            throw;
        }
    }

private:
    QPointer<UnansweredCalls> m_calls;
};
