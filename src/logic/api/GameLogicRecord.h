#pragma once

// Base of the game-logic and game-replay records. Their computed members
// (`totalBet`, `winAmount`) are properties that the declaring class names in
// Q_CLASSINFO("computedMembers", "a,b") (see WireRecord.h): they are not
// fields, so they neither travel nor appear in the record text. (STORED false
// cannot mark them: properties declared in QML all report STORED false, and
// those are fields.)
//
// Members that raise a RecordError in C++ have a script-facing form under
// the record's own name (a property, or a Q_INVOKABLE): there the error is
// thrown into the calling script engine instead of unwinding through it.

#include "RecordError.h"
#include "amf/WireRecord.h"

#include <QList>
#include <QMetaProperty>
#include <QtQml/qqmlregistration.h>

class GameLogicRecord : public WireRecord
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit GameLogicRecord(QObject *parent = nullptr);

    // The record text (ToString); RecordError when a field holds a blank
    // enumeration value, which has no text.
    QString recordText() const;
    Q_INVOKABLE QString toString() const;

protected:
    // Runs a raising member for a script: the error goes to the script engine
    // that holds this object (or the log, when none does) and gives fallback.
    template<class F, class T>
    T forScript(F &&member, T fallback) const
    {
        try {
            return member();
        } catch (const RecordError &e) {
            raiseInScript(e.message());
            return fallback;
        }
    }
    void raiseInScript(const QString &message) const;
};
