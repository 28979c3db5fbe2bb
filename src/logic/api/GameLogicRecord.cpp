#include "GameLogicRecord.h"

#include "RecordsLogging.h"
#include "ToString.h"
#include "amf/ClassAliasRegistry.h"

#include <QHash>
#include <QJSEngine>

GameLogicRecord::GameLogicRecord(QObject *parent)
    : WireRecord(parent)
{
}

QList<QMetaProperty> GameLogicRecord::storedFields(const QMetaObject *metaObject)
{
    const auto make = [metaObject] {
        QList<QMetaProperty> fields;
        for (const QMetaProperty &field : WireRecord::wireFields(metaObject)) {
            if (!isComputedMember(metaObject, field))
                fields.append(field);
        }
        return fields;
    };
    // Kept for compiled classes only: they never go. A script type's
    // meta-object goes with its engine, and its address may come back.
    if (!ClassAliasRegistry::isCompiledClass(metaObject))
        return make();
    static QHash<const QMetaObject *, QList<QMetaProperty>> cache;
    auto it = cache.constFind(metaObject);
    if (it == cache.constEnd())
        it = cache.insert(metaObject, make());
    return *it; // a copy (shared): entering new classes cannot pull it away
}

bool GameLogicRecord::isComputedMember(const QMetaObject *metaObject, const QMetaProperty &property)
{
    for (const QMetaObject *mo = metaObject; mo; mo = mo->superClass()) {
        if (property.propertyIndex() < mo->propertyOffset())
            continue; // declared by a base class
        const int info = mo->indexOfClassInfo("computedMembers");
        if (info < mo->classInfoOffset())
            return false; // the declaring class names none
        const QList<QByteArray> names = QByteArray(mo->classInfo(info).value()).split(',');
        return names.contains(QByteArray(property.name()));
    }
    return false;
}

void GameLogicRecord::writeExternal(Amf3Output &output) const
{
    const QList<QMetaProperty> fields = storedFields(metaObject());
    for (const QMetaProperty &field : fields) {
        output.writeObject(field.read(this));
        if (output.hasFailed())
            return;
    }
}

void GameLogicRecord::readExternal(Amf3Input &input)
{
    const QList<QMetaProperty> fields = storedFields(metaObject());
    for (const QMetaProperty &field : fields) {
        const QVariant wire = input.readObject();
        if (input.hasFailed())
            return;
        storeField(field, readField(field, wire));
    }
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
    if (QJSEngine *engine = qjsEngine(this)) {
        engine->throwError(message);
        return;
    }
    qCWarning(lcRecords).noquote() << metaObject()->className() << message;
}
