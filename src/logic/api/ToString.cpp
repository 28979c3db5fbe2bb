/*
 * Turns a QVariant or a wire record into indented, multi-line text by mutual recursion.
 * objectAsString() names a value's type and wraps the text from ownText(), which hands records to
 * recordText() and lists to listText(); a record's fields go back through objectAsString(). The
 * recursion is bounded by g_depth, which counts nested renderings, and g_budget, which counts
 * values and characters from the outermost call on. Scope objects unwind both, since a blank
 * enumeration value makes ownText() throw through the open levels. The counters are plain globals
 * without locking, so rendering belongs on one thread.
 */
#include "ToString.h"

#include "EnumBase.h"
#include "GameLogicRecord.h"
#include "RecordError.h"
#include "amf/AmfValues.h"
#include "amf/ArrayCollection.h"
#include "amf/ClassAliasRegistry.h"
#include "amf/DecimalAmount.h"
#include "amf/NamedEnum.h"
#include "amf/WireRecord.h"

#include <QDateTime>
#include <QMetaProperty>
#include <QScopeGuard>
#include <QStringList>

#include <algorithm>
#include <cstring>

namespace {

// Decoded graphs may hold cycles (an object that references itself): the
// text stops there instead of recursing without end.
constexpr int kMaxDepth = 48;
// Raised by objectAsString() and by listText(). A list reached through objectAsString() takes two
// of the 48 levels, while a list directly inside a list takes one, since ownText() leads straight
// to listText().
int g_depth = 0;

// References let a small message stand for a huge graph (one array held
// twice by each of 40 others, one long string held 20,000 times): one text
// renders at most so many values and so many characters of plain texts,
// and shows "..." for the rest.
constexpr qsizetype kMaxValues = 4096;
constexpr qsizetype kMaxLeafChars = 512 * 1024;
struct TextBudget
{
    int users = 0; // nested entry points of one text
    qsizetype values = 0;
    qsizetype chars = 0;
};
TextBudget g_budget;

// Held by each entry point: the outermost starts the text's budget afresh.
class BudgetScope
{
public:
    BudgetScope()
    {
        // The test sees users before it is raised: 0 marks the outermost call. Nested calls see 1
        // or more and keep the counts, so the fields of a record share one budget.
        if (g_budget.users++ == 0) {
            g_budget.values = 0;
            g_budget.chars = 0;
        }
    }
    ~BudgetScope() { --g_budget.users; }
    BudgetScope(const BudgetScope &) = delete;
    BudgetScope &operator=(const BudgetScope &) = delete;
};

// Whether one more value may be rendered.
bool spendValue()
{
    return ++g_budget.values <= kMaxValues;
}

// A plain text within what is left of the budget.
QString leaf(QString text)
{
    // The dots added by a cut are counted too: chars then ends 3 above the limit and left becomes
    // -3, hence the test for <= 0. From there on even a short text is replaced by dots.
    const qsizetype left = kMaxLeafChars - g_budget.chars;
    if (left <= 0)
        return QStringLiteral("...");
    if (text.size() > left) {
        text.truncate(left);
        text += QStringLiteral("...");
    }
    g_budget.chars += text.size();
    return text;
}

QObject *objectOf(const QVariant &value)
{
    // The flag must be tested first: without it, constData() need not point at a stored object
    // pointer. A variant that holds a null pointer gives nullptr as well.
    if (!(value.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    return *static_cast<QObject *const *>(value.constData());
}

bool isNone(const QVariant &value)
{
    // In Qt 6 isNull() does not look inside a held QString or QDateTime, so the switch below asks
    // those types themselves.
    if (!value.isValid() || value.isNull())
        return true;
    if (value.metaType().flags() & QMetaType::PointerToQObject)
        return objectOf(value) == nullptr;
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().isNull();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<DecimalAmount>())
        return value.value<DecimalAmount>().isNull();
    return false;
}

QString aliasOf(const QObject *object)
{
    // Climbs from the object's own class and takes the nearest alias. The amfAlias property is
    // asked at the first step, before any base class; otherwise a script-declared record would
    // show the name of its base.
    for (const QMetaObject *mo = object->metaObject(); mo; mo = mo->superClass()) {
        QString alias = ClassAliasRegistry::declaredAlias(mo);
        if (alias.isEmpty() && mo == object->metaObject())
            alias = object->property("amfAlias").toString(); // a script-declared record
        if (!alias.isEmpty())
            return alias;
    }
    return {};
}

// One record class of a record's chain: its alias and the fields that its
// own classes declare, in wire order.
struct Level
{
    QString name;
    QList<QMetaProperty> fields;
};

// Cuts the inheritance chain, base first, into aliased levels. Fields of a class without an alias
// wait in current and join the next class down that has one: Base (alias, field a), Mid (no alias,
// field c) and Leaf (alias, field b) give Base [a] and Leaf [c, b], as sorting stays within one
// class. The result is not empty, which recordText() needs for its last index.
QList<Level> levelsOf(const QObject *record)
{
    QList<const QMetaObject *> chain;
    for (const QMetaObject *mo = record->metaObject(); mo && mo != &WireRecord::staticMetaObject; mo = mo->superClass())
        chain.prepend(mo);
    QList<Level> levels;
    Level current;
    for (qsizetype i = 0; i < chain.size(); ++i) {
        const QMetaObject *mo = chain[i];
        QList<QMetaProperty> own;
        for (int p = mo->propertyOffset(); p < mo->propertyCount(); ++p) {
            const QMetaProperty field = mo->property(p);
            const auto seen = [&field](const QMetaProperty &f) { return std::strcmp(f.name(), field.name()) == 0; };
            const bool shadow = std::any_of(current.fields.cbegin(), current.fields.cend(), seen)
                || std::any_of(levels.cbegin(), levels.cend(), [&seen](const Level &l) {
                       return std::any_of(l.fields.cbegin(), l.fields.cend(), seen);
                   });
            // A script-facing shadow of a base's field is no field of its own (see DecimalFieldScript).
            if (std::strcmp(field.name(), "amfAlias") != 0 && !shadow && !GameLogicRecord::isComputedMember(mo, field))
                own.append(field);
        }
        std::sort(own.begin(), own.end(),
                  [](const QMetaProperty &a, const QMetaProperty &b) { return std::strcmp(a.name(), b.name()) < 0; });
        current.fields += own;
        QString alias = ClassAliasRegistry::declaredAlias(mo);
        // The property belongs to the object, so it may name the last class of the chain alone;
        // asked earlier, it would give the record's name to a base level.
        if (alias.isEmpty() && i == chain.size() - 1)
            alias = record->property("amfAlias").toString();
        if (!alias.isEmpty()) {
            current.name = alias;
            levels.append(std::exchange(current, Level{}));
        }
    }
    // Fields left over after the last alias get a level under the C++ class name, and so does a
    // record without any alias, even with no fields. An unaliased last class that adds no field
    // makes no level: the text then carries the aliased base's name.
    if (!current.fields.isEmpty() || levels.isEmpty()) {
        current.name = QString::fromLatin1(record->metaObject()->className());
        levels.append(current);
    }
    return levels;
}

QString levelText(const QObject *record, const QList<Level> &levels, qsizetype k)
{
    QString text = levels[k].name + QStringLiteral(" (\n");
    // Looks at all levels under k, not just k - 1: a level without fields must still be written
    // when one further down has some. For k = 0 the range is empty, which ends the recursion.
    const bool baseHasFields = std::any_of(levels.begin(), levels.begin() + k,
                                           [](const Level &l) { return !l.fields.isEmpty(); });
    if (baseHasFields)
        text += QStringLiteral("    super(") + ToString::align(levelText(record, levels, k - 1)) + QStringLiteral(")\n");
    for (const QMetaProperty &field : levels[k].fields) {
        text += QStringLiteral("    ") + QLatin1String(field.name()) + QStringLiteral(": ")
              + ToString::objectAsString(field.read(record)) + u'\n';
    }
    return text + u')';
}

QVariantList itemsOf(const QVariant &value)
{
    if (auto *collection = qobject_cast<ArrayCollection *>(objectOf(value)))
        return collection->source();
    if (value.metaType() == QMetaType::fromType<AmfMixedArray>())
        return value.value<AmfMixedArray>().dense;
    return value.toList();
}

} // namespace

QString ToString::align(const QString &text)
{
    // The first line gets no indent, because the caller has already written its prefix. Nested
    // calls add up: a line break aligned twice is followed by eight spaces.
    QString aligned = text;
    return aligned.replace(u'\n', QStringLiteral("\n    "));
}

QString ToString::objectAsString(const QVariant &value)
{
    const BudgetScope budget;
    // Tested before the budget, so a null costs no value and still shows as null once the budget
    // is spent.
    if (isNone(value))
        return QStringLiteral("null");
    if (g_depth >= kMaxDepth || !spendValue())
        return QStringLiteral("...");
    ++g_depth;
    const auto leave = qScopeGuard([] { --g_depth; });

    // A plain int 5 becomes int(5) and true becomes Boolean(true). A record's text opens with its
    // name and a list's with type and size, so lists and logic.api records get no second wrapping.
    const QString type = typeName(value);
    if (objectOf(value) && type.startsWith(QLatin1String("logic.api.")))
        return alignedOwnText(value);
    if (isList(value))
        return listText(value);
    return type + u'(' + alignedOwnText(value) + u')';
}

QString ToString::recordText(const QObject *record)
{
    const BudgetScope budget;
    if (!record)
        return QStringLiteral("null");
    const QList<Level> levels = levelsOf(record);
    return levelText(record, levels, levels.size() - 1);
}

QString ToString::ownText(const QVariant &value)
{
    const BudgetScope budget;
    if (isNone(value))
        return QStringLiteral("null");
    if (QObject *object = objectOf(value)) {
        if (auto *numbered = qobject_cast<EnumBase *>(object)) {
            // Nothing here catches this, so one blank value deep in a graph ends the whole text
            // and the caller gets no partial result.
            if (numbered->isBlank())
                throw RecordError(EnumBase::invalidValueMessage(numbered->metaObject(), QString()));
            return numbered->name();
        }
        if (auto *named = qobject_cast<NamedEnum *>(object))
            return named->name();
        if (qobject_cast<WireRecord *>(object))
            return recordText(object);
        if (qobject_cast<ArrayCollection *>(object))
            return listText(value);
        // Any other object: its dynamic properties (the members of a typed
        // object of an unknown class), laid out like an anonymous object.
        QString text = QStringLiteral("{\n");
        for (const QByteArray &name : object->dynamicPropertyNames()) {
            if (name != "amfAlias")
                text += QStringLiteral("    ") + leaf(QString::fromUtf8(name)) + QStringLiteral(": ")
                      + objectAsString(object->property(name.constData())) + u'\n';
        }
        return text + u'}';
    }
    if (isList(value))
        return listText(value);
    if (value.metaType() == QMetaType::fromType<DecimalAmount>())
        return value.value<DecimalAmount>().toString();
    if (value.metaType() == QMetaType::fromType<AmfXml>())
        return leaf(value.value<AmfXml>().text);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return DecimalAmount::numberToText(value.toDouble());
    case QMetaType::QString:
        return leaf(value.toString());
    case QMetaType::QDateTime:
        return value.toDateTime().toUTC().toString(Qt::ISODateWithMs);
    case QMetaType::QByteArray:
        // Cut before the conversion, because a byte becomes two hex digits and a separator: a huge
        // array would otherwise grow threefold before leaf() trims it. Bytes 10 and 255 show as
        // "0a ff".
        return leaf(QString::fromLatin1(value.toByteArray().left(kMaxLeafChars).toHex(' ')));
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        QString text = QStringLiteral("{\n");
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            text += QStringLiteral("    ") + leaf(it.key()) + QStringLiteral(": ") + objectAsString(it.value()) + u'\n';
        return text + u'}';
    }
    default:
        return leaf(value.toString());
    }
}

QString ToString::typeName(const QVariant &value)
{
    if (QObject *object = objectOf(value)) {
        const QString alias = aliasOf(object);
        return alias.isEmpty() ? QString::fromLatin1(object->metaObject()->className())
                               : ClassAliasRegistry::qualifiedName(alias);
    }
    if (const AliasEntry *entry = ClassAliasRegistry::findFor(value.metaType()))
        return ClassAliasRegistry::qualifiedName(entry->alias);
    if (value.metaType() == QMetaType::fromType<AmfMixedArray>())
        return QStringLiteral("Array");
    if (value.metaType() == QMetaType::fromType<AmfXml>())
        return QStringLiteral("XML");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QStringLiteral("Boolean");
    case QMetaType::Int:
    case QMetaType::UInt:
        return QStringLiteral("int");
    // 64-bit integers share the name of floating-point values: a qlonglong 5 shows as Number(5), a
    // plain int 5 as int(5).
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("Number");
    case QMetaType::QString:
        return QStringLiteral("String");
    case QMetaType::QDateTime:
        return QStringLiteral("Date");
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return QStringLiteral("Array");
    case QMetaType::QVariantMap:
        return QStringLiteral("Object");
    case QMetaType::QByteArray:
        return QStringLiteral("ByteArray");
    default:
        return QString::fromLatin1(value.typeName());
    }
}

bool ToString::isList(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList
        || value.metaType() == QMetaType::fromType<AmfMixedArray>()
        || qobject_cast<ArrayCollection *>(objectOf(value)) != nullptr;
}

QString ToString::listText(const QVariant &value)
{
    const BudgetScope budget;
    const QVariantList items = itemsOf(value);
    QString text = typeName(value) + u'[' + QString::number(items.size()) + QStringLiteral("]={");
    // Needed besides the test in objectAsString(), because a list that contains itself comes back
    // through ownText() and bypasses that one. Type and full size are already written, so they
    // show even when the items are cut.
    if (g_depth >= kMaxDepth)
        return text + QStringLiteral("...}");
    ++g_depth;
    const auto leave = qScopeGuard([] { --g_depth; });
    for (const QVariant &item : items) {
        // Null items are charged here, unlike in objectAsString(), so a long list of nulls is cut
        // too.
        if (!spendValue()) {
            text += QStringLiteral("...");
            break;
        }
        if (isList(item))
            text += QStringLiteral("\n        (") + alignedOwnText(item) + QStringLiteral("),\n        ");
        else if (isNone(item))
            text += QStringLiteral("null, ");
        else
            text += alignedOwnText(item) + QStringLiteral(", ");
    }
    return text + u'}';
}
