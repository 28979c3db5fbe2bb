/*
 * Carries the result of a successful negotiation as five strings that are fixed at construction
 * and have no setters.
 */
#pragma once

#include "WalkerEvent.h"

#include <memory>

// The negotiation succeeded: where the game server is, the session and
// the game to load.
class LaunchEvent : public WalkerEvent
{
    Q_OBJECT
    Q_PROPERTY(QString endpoint READ endpoint CONSTANT)
    Q_PROPERTY(QString sessionId READ sessionId CONSTANT)
    Q_PROPERTY(QString signature READ signature CONSTANT)
    Q_PROPERTY(QString gamePath READ gamePath CONSTANT)
    Q_PROPERTY(QString mainSwfUrl READ mainSwfUrl CONSTANT)

public:
    // The type is fixed to LAUNCH rather than passed in, and the base class gets an empty message,
    // since that text explains failures.
    LaunchEvent(const QString &endpoint, const QString &sessionId, const QString &signature, const QString &gamePath,
                const QString &mainSwfUrl, bool bubbles = false, bool cancelable = false, QObject *parent = nullptr)
        : WalkerEvent(LAUNCH, bubbles, cancelable, QString(), parent)
        , m_endpoint(endpoint)
        , m_sessionId(sessionId)
        , m_signature(signature)
        , m_gamePath(gamePath)
        , m_mainSwfUrl(mainSwfUrl)
    {
    }

    QString endpoint() const { return m_endpoint; }
    QString sessionId() const { return m_sessionId; }
    QString signature() const { return m_signature; }
    QString gamePath() const { return m_gamePath; }
    QString mainSwfUrl() const { return m_mainSwfUrl; }

    // A QObject cannot be copied, so a new event is built from the five strings and the two flags.
    // The clone gets no parent, even if this event has one, which leaves the unique_ptr as its
    // sole owner.
    std::unique_ptr<LaunchEvent> clone() const
    {
        return std::make_unique<LaunchEvent>(m_endpoint, m_sessionId, m_signature, m_gamePath, m_mainSwfUrl, bubbles(),
                                             isCancelable());
    }

private:
    QString m_endpoint;
    QString m_sessionId;
    QString m_signature;
    QString m_gamePath;
    QString m_mainSwfUrl;
};
