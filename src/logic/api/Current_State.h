#pragma once

// A feature's current state as the game defines it: the reel strips after a
// change of bet, in use, and next. Games subclass it.

#include "logic/api/GameLogicRecord.h"
#include "logic/api/RecordCoercion.h"

#include <QVariant>
#include <QtQml/qqmlregistration.h>

class Current_StateBase : public GameLogicRecord
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariant strips_changed_bet READ strips_changed_bet WRITE setStrips_changed_bet NOTIFY strips_changed_betChanged)
    Q_PROPERTY(QVariant strips_current READ strips_current WRITE setStrips_current NOTIFY strips_currentChanged)
    Q_PROPERTY(QVariant strips_next READ strips_next WRITE setStrips_next NOTIFY strips_nextChanged)

public:
    explicit Current_StateBase(QObject *parent = nullptr)
        : GameLogicRecord(parent)
    {
    }

    QVariant strips_changed_bet() const { return m_strips_changed_bet; }
    void setStrips_changed_bet(const QVariant &value)
    {
        if (sameFieldValue(m_strips_changed_bet, value))
            return;
        m_strips_changed_bet = value;
        emit strips_changed_betChanged();
    }
    QVariant strips_current() const { return m_strips_current; }
    void setStrips_current(const QVariant &value)
    {
        if (sameFieldValue(m_strips_current, value))
            return;
        m_strips_current = value;
        emit strips_currentChanged();
    }
    QVariant strips_next() const { return m_strips_next; }
    void setStrips_next(const QVariant &value)
    {
        if (sameFieldValue(m_strips_next, value))
            return;
        m_strips_next = value;
        emit strips_nextChanged();
    }

signals:
    void strips_changed_betChanged();
    void strips_currentChanged();
    void strips_nextChanged();

protected:
    QVariant readField(const QMetaProperty &field, const QVariant &wireValue) const override
    {
        if (qstrcmp(field.name(), "strips_changed_bet") == 0)
            return RecordCoercion::toArray(wireValue);
        if (qstrcmp(field.name(), "strips_current") == 0)
            return RecordCoercion::toArray(wireValue);
        if (qstrcmp(field.name(), "strips_next") == 0)
            return RecordCoercion::toArray(wireValue);
        return GameLogicRecord::readField(field, wireValue);
    }

private:
    QVariant m_strips_changed_bet;
    QVariant m_strips_current;
    QVariant m_strips_next;
};

class Current_State : public Current_StateBase
{
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("amfAlias", "logic.api.gamelogic.Current_State")

public:
    Q_INVOKABLE explicit Current_State(QObject *parent = nullptr)
        : Current_StateBase(parent)
    {
    }

    // Whether the feature's state is its last; games override. Script-facing:
    // the error of a bare Current_State goes to the calling script.
    Q_INVOKABLE bool Is_Final_Current_State() const;
    // The same in C++: RecordError "Should be overridden" unless overridden.
    virtual bool isFinalCurrentState() const;
};
