#include "ClassAliasRegistry.h"

#include "AmfLogging.h"
#include "ArrayCollection.h"
#include "DecimalAmount.h"
#include "WireRecord.h"

#include <QHash>
#include <QMetaClassInfo>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <vector>

namespace {

struct AliasTable
{
    std::deque<AliasEntry> entries; // stable addresses: readers keep pointers for a message
    QHash<QString, AliasEntry *> byAlias;
    QHash<QByteArray, AliasEntry *> byUtf8;
    QHash<const QMetaObject *, AliasEntry *> byMeta;
    QHash<int, AliasEntry *> byValueType;
    std::vector<const AliasEntry *> recent;
    // Message bytes look their aliases up here first: one slot per print.
    std::array<const AliasEntry *, 256> byPrint{};
    std::array<quint64, 256> prints{};
    std::vector<std::pair<quint64, const AliasEntry *>> printed; // every alias found so far, for slots two share

    AliasEntry *enter(const QString &alias)
    {
        if (AliasEntry *existing = byAlias.value(alias))
            return existing;
        entries.push_back(AliasEntry{});
        AliasEntry *entry = &entries.back();
        entry->alias = alias;
        entry->aliasUtf8 = alias.toUtf8();
        byAlias.insert(alias, entry);
        byUtf8.insert(entry->aliasUtf8, entry);
        return entry;
    }
};

void enterBuiltins(AliasTable &table);

// The length and last eight bytes of an alias: aliases share their package
// prefix, so this tells most apart without comparing the text.
quint64 aliasPrint(QByteArrayView alias)
{
    quint64 tail = 0;
    if (alias.size() >= 8)
        std::memcpy(&tail, alias.data() + alias.size() - 8, 8); // one load
    else if (!alias.isEmpty())
        std::memcpy(&tail, alias.data(), size_t(alias.size()));
    return tail ^ (quint64(alias.size()) << 56);
}

AliasTable &table()
{
    static AliasTable *t = [] {
        auto *created = new AliasTable;
        enterBuiltins(*created);
        return created;
    }();
    return *t;
}

void enterObject(AliasTable &t, const QString &alias, const QMetaObject *meta, std::function<QObject *()> create,
                 Externalizable *(*cast)(QObject *) = nullptr, QObject *(*readConstant)(Amf3Input &) = nullptr,
                 SharedConstant *(*shared)(QObject *) = nullptr)
{
    AliasEntry *entry = t.enter(alias);
    if (meta && entry->metaObject == meta && entry->create && ClassAliasRegistry::isCompiledClass(meta)) {
        // The same class again changes nothing, and keeps the hooks it came with.
        if (!entry->asExternalizable)
            entry->asExternalizable = cast;
        if (!entry->readConstant)
            entry->readConstant = readConstant;
        if (!entry->asSharedConstant)
            entry->asSharedConstant = shared;
        return;
    }
    // A script type's alias comes back with each load of its module; a compiled class's should not.
    if ((ClassAliasRegistry::isCompiledClass(entry->metaObject) && entry->metaObject != meta)
        || entry->valueType.isValid())
        qCWarning(lcAmf) << "alias" << alias << "now maps to" << (meta ? meta->className() : "a factory");
    if (entry->metaObject)
        t.byMeta.remove(entry->metaObject);
    if (entry->valueType.isValid())
        t.byValueType.remove(entry->valueType.id());
    entry->metaObject = meta;
    entry->create = std::move(create);
    entry->asExternalizable = cast;
    entry->readConstant = readConstant;
    entry->asSharedConstant = shared;
    entry->valueType = QMetaType();
    entry->readValue = nullptr;
    entry->writeValue = nullptr;
    // Only a compiled class's meta-object lives as long as the process; a
    // script type's goes with its engine and its address comes back for others.
    if (meta && ClassAliasRegistry::isCompiledClass(meta))
        t.byMeta.insert(meta, entry);
}

void enterValue(AliasTable &t, const QString &alias, QMetaType type, QVariant (*read)(Amf3Input &),
                void (*write)(const QVariant &, Amf3Output &))
{
    AliasEntry *entry = t.enter(alias);
    if (entry->valueType == type)
        return;
    if (entry->metaObject)
        t.byMeta.remove(entry->metaObject);
    entry->metaObject = nullptr;
    entry->create = nullptr;
    entry->asExternalizable = nullptr;
    entry->readConstant = nullptr;
    entry->asSharedConstant = nullptr;
    entry->valueType = type;
    entry->readValue = read;
    entry->writeValue = write;
    t.byValueType.insert(type.id(), entry);
}

QVariant readBuiltinDecimal(Amf3Input &in)
{
    return DecimalAmount::readAmf(in);
}

void enterBuiltins(AliasTable &t)
{
    enterValue(t, DecimalAmount::amfAlias(), QMetaType::fromType<DecimalAmount>(), &readBuiltinDecimal,
               [](const QVariant &v, Amf3Output &out) { DecimalAmount::writeAmf(v.value<DecimalAmount>(), out); });
    enterObject(t, ClassAliasRegistry::declaredAlias(&ArrayCollection::staticMetaObject),
                &ArrayCollection::staticMetaObject, [] { return new ArrayCollection; },
                [](QObject *o) { return static_cast<Externalizable *>(static_cast<ArrayCollection *>(o)); });
}

} // namespace

void ClassAliasRegistry::registerObjectClass(const QMetaObject *metaObject, std::function<QObject *()> create,
                                             Externalizable *(*asExternalizable)(QObject *),
                                             QObject *(*readConstant)(Amf3Input &),
                                             SharedConstant *(*asSharedConstant)(QObject *))
{
    const QString alias = declaredAlias(metaObject);
    if (alias.isEmpty())
        return;
    enterObject(table(), alias, metaObject, std::move(create), asExternalizable, readConstant, asSharedConstant);
    qCDebug(lcAmf).noquote() << "registered class" << qualifiedName(alias) << "as" << alias;
}

void ClassAliasRegistry::registerFactory(const QString &alias, std::function<QObject *()> create,
                                         const QMetaObject *metaObject)
{
    if (alias.isEmpty() || !create)
        return;
    enterObject(table(), alias, metaObject, std::move(create));
    qCDebug(lcAmf).noquote() << "registered class" << qualifiedName(alias) << "as" << alias;
}

void ClassAliasRegistry::registerValueType(const QString &alias, QMetaType type, QVariant (*read)(Amf3Input &),
                                           void (*write)(const QVariant &, Amf3Output &))
{
    if (alias.isEmpty())
        return;
    enterValue(table(), alias, type, read, write);
    qCDebug(lcAmf).noquote() << "registered class" << type.name() << "as" << alias;
}

void ClassAliasRegistry::registerBuiltins()
{
    table(); // the built-ins enter with the table itself
}

const AliasEntry *ClassAliasRegistry::find(const QString &alias)
{
    AliasTable &t = table();
    // Every message looks up the same few aliases: compare them before hashing.
    for (const AliasEntry *recent : t.recent) {
        if (recent->alias.size() == alias.size() && recent->alias == alias)
            return recent;
    }
    const AliasEntry *entry = t.byAlias.value(alias);
    if (!entry || (!entry->create && !entry->readValue))
        return nullptr;
    if (t.recent.size() < 32)
        t.recent.push_back(entry); // entries never move and never lose their class
    return entry;
}

bool ClassAliasRegistry::readsBuiltinDecimal(const AliasEntry *entry)
{
    return entry && entry->readValue == &readBuiltinDecimal;
}


const AliasEntry *ClassAliasRegistry::findUtf8(QByteArrayView alias)
{
    AliasTable &t = table();
    const quint64 print = aliasPrint(alias);
    const auto same = [alias](const AliasEntry *entry) {
        return entry->aliasUtf8.size() == alias.size()
            && std::memcmp(entry->aliasUtf8.constData(), alias.data(), size_t(alias.size())) == 0;
    };
    const size_t slot = size_t((print * 0x9E3779B97F4A7C15ull) >> 56);
    if (const AliasEntry *cached = t.byPrint[slot]; cached && t.prints[slot] == print && same(cached))
        return cached; // entries never move and never lose their class
    const AliasEntry *entry = nullptr;
    for (const auto &[known, found] : t.printed) {
        if (known == print && same(found)) {
            entry = found;
            break;
        }
    }
    if (!entry) {
        entry = t.byUtf8.value(alias.toByteArray());
        if (!entry || (!entry->create && !entry->readValue))
            return nullptr;
        if (t.printed.size() < 256)
            t.printed.emplace_back(print, entry);
    }
    t.byPrint[slot] = entry;
    t.prints[slot] = print;
    return entry;
}

const AliasEntry *ClassAliasRegistry::findFor(const QObject *object)
{
    if (!object)
        return nullptr;
    AliasTable &t = table();
    const QMetaObject *meta = object->metaObject();
    if (const AliasEntry *entry = t.byMeta.value(meta))
        return entry;
    // QML-declared types have a meta-object of their own: they name their alias.
    const QString declared = object->property("amfAlias").toString();
    if (!declared.isEmpty())
        return find(declared);
    // A script instance of a compiled record that adds no field of its own
    // (`Slot_Betting_Parameters { denom: "0.01" }`) is that record.
    const QMetaObject *compiled = meta;
    while (compiled && !isCompiledClass(compiled))
        compiled = compiled->superClass();
    if (!compiled || compiled == meta || !compiled->inherits(&WireRecord::staticMetaObject))
        return nullptr;
    if (WireRecord::wireFields(meta).size() != WireRecord::wireFields(compiled).size())
        return nullptr; // its own fields need an alias of its own
    return t.byMeta.value(compiled);
}

bool ClassAliasRegistry::isCompiledClass(const QMetaObject *metaObject)
{
    return metaObject && metaObject->d.static_metacall != nullptr;
}

const AliasEntry *ClassAliasRegistry::findFor(QMetaType valueType)
{
    return table().byValueType.value(valueType.id());
}

QString ClassAliasRegistry::declaredAlias(const QMetaObject *metaObject)
{
    if (!metaObject)
        return {};
    const int index = metaObject->indexOfClassInfo("amfAlias");
    if (index < metaObject->classInfoOffset())
        return {}; // inherited: the class declares none of its own
    return QString::fromLatin1(metaObject->classInfo(index).value());
}

QString ClassAliasRegistry::qualifiedName(const QString &alias)
{
    const qsizetype dot = alias.lastIndexOf(u'.');
    if (dot < 0)
        return alias;
    return alias.left(dot) + QStringLiteral("::") + alias.mid(dot + 1);
}
