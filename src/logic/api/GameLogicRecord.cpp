/*
 * Gives records their text and turns a RecordError into a script exception or a log line.
 */
#include "GameLogicRecord.h"

#include "RecordsLogging.h"
#include "ToString.h"

#include <QJSEngine>

GameLogicRecord::GameLogicRecord(QObject *parent)
    : WireRecord(parent)
{
}

QString GameLogicRecord::recordText() const
{
    return ToString::recordText(this);
}

QString GameLogicRecord::toString() const
{
    return forScript([this] { return recordText(); }, QString());
}

void GameLogicRecord::raiseInScript(const QString &message) const
{
    // throwError() only leaves the exception pending in the engine; control returns here, and
    // forScript() still hands back its fallback.
    if (QJSEngine *engine = qjsEngine(this)) {
        engine->throwError(message);
        return;
    }
    qCWarning(lcRecords).noquote() << metaObject()->className() << message;
}
