#pragma once

#include "platform/Event.h"

#include <QByteArray>
#include <QVariant>

// Outcome of one Decryptor::decrypt call; `extra` is the caller's context,
// handed back unchanged so a result can be matched to its file.
class DecryptEvent : public Event
{
    Q_OBJECT
    Q_PROPERTY(QVariant extra READ extra WRITE setExtra)
    Q_CLASSINFO("amfAlias", "com.kelto.marvane.DecryptEvent")

public:
    explicit DecryptEvent(const QString &type = QString(), const QVariant &extra = {}, QObject *parent = nullptr)
        : Event(type, false, parent), m_extra(extra) {}

    QVariant extra() const { return m_extra; }
    void setExtra(const QVariant &extra) { m_extra = extra; }

private:
    QVariant m_extra;
};

class DecryptResultEvent : public DecryptEvent
{
    Q_OBJECT
    Q_PROPERTY(QByteArray result READ result WRITE setResult)
    Q_CLASSINFO("amfAlias", "com.kelto.marvane.DecryptResultEvent")

public:
    static inline const QString RESULT = QStringLiteral("result");

    explicit DecryptResultEvent(const QByteArray &result = {}, const QVariant &extra = {}, QObject *parent = nullptr)
        : DecryptEvent(RESULT, extra, parent), m_result(result) {}

    QByteArray result() const { return m_result; }
    void setResult(const QByteArray &result) { m_result = result; }
    DecryptResultEvent *clone(QObject *parent = nullptr) const { return new DecryptResultEvent(m_result, extra(), parent); }

private:
    QByteArray m_result;
};

class DecryptFaultEvent : public DecryptEvent
{
    Q_OBJECT
    Q_CLASSINFO("amfAlias", "com.kelto.marvane.DecryptFaultEvent")

public:
    static inline const QString FAULT = QStringLiteral("fault");

    explicit DecryptFaultEvent(const QVariant &extra = {}, QObject *parent = nullptr)
        : DecryptEvent(FAULT, extra, parent) {}

    DecryptFaultEvent *clone(QObject *parent = nullptr) const { return new DecryptFaultEvent(extra(), parent); }
};
