#include "WireRecord.h"

#include "ClassAliasRegistry.h"
#include "FieldCoercion.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

WireRecord::WireRecord(QObject *parent)
    : EventDispatcher(parent)
{
}

const WireFieldPlan *WireRecord::fieldPlan(const QMetaObject *) const
{
    return nullptr;
}

namespace {

// Whether the declaring class `level` names the property a computed member.
bool isComputed(const QMetaObject *level, const QMetaProperty &p)
{
    const int info = level->indexOfClassInfo("computedMembers");
    if (info < level->classInfoOffset())
        return false;
    const QList<QByteArray> names = QByteArray(level->classInfo(info).value()).split(',');
    return names.contains(QByteArray(p.name()));
}

} // namespace

bool WireRecord::isComputedMember(const QMetaObject *metaObject, const QMetaProperty &property)
{
    for (const QMetaObject *mo = metaObject; mo; mo = mo->superClass()) {
        if (property.propertyIndex() >= mo->propertyOffset())
            return isComputed(mo, property); // the declaring class
    }
    return false;
}

const WireFieldSpec *WireFieldPlan::find(const char *name) const
{
    for (qsizetype i = 0; i < size; ++i) {
        if (std::strcmp(rows[i].name, name) == 0)
            return &rows[i];
    }
    return nullptr;
}

namespace {

// How one field is reached without the meta-object walk: its type and the
// moc accessor of the class that declares it.
struct FieldAccess
{
    const WireFieldSpec *spec = nullptr; // a table's field: its member read and written directly
    void (*read)(WireRecord &, Amf3Input &) = nullptr; // this class's own read of its body
    QMetaType type;
    QMetaObject::Data::StaticMetacallFunction call = nullptr;  // reads; null: through QMetaProperty
    QMetaObject::Data::StaticMetacallFunction write = nullptr; // writes; null: through QMetaProperty
    const QMetaObject *pointee = nullptr;                      // the class a QObject field points to
    int relativeIndex = 0;
};


// A class's fields in wire order, resolved once per meta-object.
struct ClassPlan
{
    QList<QMetaProperty> fields;
    std::vector<FieldAccess> access;
};

// With a record of the class at hand, the fields of its tables get their direct codec.
ClassPlan makePlan(const QMetaObject *metaObject, const WireRecord *typedBy)
{
    // The classes from the first record class down to this one, base first.
    QList<const QMetaObject *> chain;
    for (const QMetaObject *m = metaObject; m && m != &WireRecord::staticMetaObject; m = m->superClass())
        chain.prepend(m);
    ClassPlan plan;
    QList<const QMetaObject *> fieldLevel; // the class that declares each field
    for (const QMetaObject *m : chain) {
        QList<QMetaProperty> own;
        for (int i = m->propertyOffset(); i < m->propertyCount(); ++i) {
            const QMetaProperty p = m->property(i);
            if (std::strcmp(p.name(), "amfAlias") == 0)
                continue; // a script type's alias marker, not a field
            if (std::any_of(plan.fields.cbegin(), plan.fields.cend(),
                            [&p](const QMetaProperty &f) { return std::strcmp(f.name(), p.name()) == 0; }))
                continue; // a script-facing shadow of a base class's field (see DecimalFieldScript)
            if (isComputed(m, p))
                continue;
            own.append(p);
        }
        std::sort(own.begin(), own.end(),
                  [](const QMetaProperty &a, const QMetaProperty &b) { return std::strcmp(a.name(), b.name()) < 0; });
        plan.fields += own;
        for (qsizetype i = 0; i < own.size(); ++i)
            fieldLevel.append(m);
    }
    // Only compiled classes are called directly: a script type's meta-object
    // is dynamic and must see every access itself.
    const bool compiled = metaObject->d.static_metacall != nullptr;
    for (qsizetype i = 0; i < plan.fields.size(); ++i) {
        const QMetaProperty &p = plan.fields[i];
        FieldAccess a;
        if (typedBy) {
            if (const WireFieldPlan *table = typedBy->fieldPlan(fieldLevel[i]))
                a.spec = table->find(p.name());
        }
        // A compiled record is read only as the reader builds it, before
        // anyone can connect to it; a script type's bindings exist from its
        // creation and must see every field arrive.
        if (a.spec)
            a.read = compiled ? a.spec->load : a.spec->read;
        a.type = p.metaType();
        a.relativeIndex = p.relativePropertyIndex();
        if (compiled && p.isReadable())
            a.call = p.enclosingMetaObject()->d.static_metacall;
        if (compiled && p.isWritable())
            a.write = p.enclosingMetaObject()->d.static_metacall;
        if (a.type.flags() & QMetaType::PointerToQObject)
            a.pointee = a.type.metaObject();
        plan.access.push_back(a);
    }
    return plan;
}

// A compiled class's plan, made once: it lives as long as the process, so a
// body being read keeps using it while a field's hook may enter new types.
// Script types have none here (see PlanHolder). Plans with the tables' direct
// codecs (made from a record at hand) are kept apart from the bare ones.
const ClassPlan &planFor(const QMetaObject *metaObject, const WireRecord *typedBy)
{
    struct Cache
    {
        std::unordered_map<const QMetaObject *, std::unique_ptr<const ClassPlan>> plans;
        // The classes used last, looked at before the map: a message's records
        // take turns between a few classes, nested in one another.
        std::array<std::pair<const QMetaObject *, const ClassPlan *>, 8> recent{};
        size_t next = 0;
    };
    static Cache typed;
    static Cache bare;
    Cache &cache = typedBy ? typed : bare;
    for (const auto &[meta, known] : cache.recent) {
        if (meta == metaObject)
            return *known;
    }
    std::unique_ptr<const ClassPlan> &plan = cache.plans[metaObject];
    if (!plan)
        plan = std::make_unique<const ClassPlan>(makePlan(metaObject, typedBy));
    cache.recent[cache.next] = {metaObject, plan.get()};
    cache.next = (cache.next + 1) % cache.recent.size();
    return *plan;
}

// The plan of one read or write: the shared one of a compiled class, or one
// made for this call for a script type, whose meta-object goes with its
// engine and whose address may come back for another type.
class PlanHolder
{
public:
    PlanHolder(const QMetaObject *metaObject, const WireRecord *typedBy)
    {
        if (ClassAliasRegistry::isCompiledClass(metaObject)) {
            m_plan = &planFor(metaObject, typedBy);
        } else {
            m_own.emplace(makePlan(metaObject, typedBy));
            m_plan = &*m_own;
        }
    }
    const ClassPlan &operator*() const { return *m_plan; }

private:
    std::optional<ClassPlan> m_own;
    const ClassPlan *m_plan;
};

// The resolved field when `field` is one of the plan's own (as readExternal passes them).
const FieldAccess *accessOf(const void *reading, const QMetaProperty &field)
{
    const auto *plan = static_cast<const ClassPlan *>(reading);
    if (!plan)
        return nullptr;
    const auto at = reinterpret_cast<quintptr>(&field);
    const auto first = reinterpret_cast<quintptr>(plan->fields.constData());
    if (at < first || at >= first + quintptr(plan->fields.size()) * sizeof(QMetaProperty))
        return nullptr;
    return &plan->access[(at - first) / sizeof(QMetaProperty)];
}

QObject *objectIn(const QVariant &value)
{
    return (value.metaType().flags() & QMetaType::PointerToQObject) ? *static_cast<QObject *const *>(value.constData())
                                                                     : nullptr;
}

// Storage on the stack for a field's value, for types that fit.
constexpr size_t kInlineField = 64;

} // namespace

QList<QMetaProperty> WireRecord::wireFields(const QMetaObject *metaObject)
{
    return (*PlanHolder(metaObject, nullptr)).fields;
}

QList<QMetaProperty> WireRecord::wireFields() const
{
    return wireFields(metaObject());
}

void WireRecord::writeExternal(Amf3Output &output) const
{
    const PlanHolder holder(metaObject(), this);
    const ClassPlan &plan = *holder;
    auto *self = const_cast<WireRecord *>(this); // ReadProperty only reads
    for (qsizetype i = 0; i < plan.fields.size(); ++i) {
        const FieldAccess &a = plan.access[size_t(i)];
        if (a.spec) {
            a.spec->write(*this, output);
        } else if (a.call && a.type.isValid() && a.type.sizeOf() <= qsizetype(kInlineField)
            && size_t(a.type.alignOf()) <= alignof(std::max_align_t)) {
            // Read straight into typed storage: no QVariant on the way.
            alignas(std::max_align_t) char storage[kInlineField];
            if (!a.type.construct(storage)) {
                output.writeObject(plan.fields[i].read(this)); // no default value to read into
                if (output.hasFailed())
                    return;
                continue;
            }
            void *argv[] = {storage};
            a.call(self, QMetaObject::ReadProperty, a.relativeIndex, argv);
            output.writeValue(a.type, storage);
            a.type.destruct(storage);
        } else {
            output.writeObject(plan.fields[i].read(this));
        }
        if (output.hasFailed())
            return;
    }
}

void WireRecord::readExternal(Amf3Input &input)
{
    const PlanHolder holder(metaObject(), this);
    const ClassPlan &plan = *holder;
    const void *outer = m_reading;
    m_reading = &plan;
    const auto restore = qScopeGuard([this, outer] { m_reading = outer; });
    for (qsizetype i = 0; i < plan.fields.size(); ++i) {
        const QMetaProperty &field = plan.fields[i];
        if (const auto read = plan.access[size_t(i)].read) {
            read(*this, input);
            if (input.hasFailed())
                return;
            continue;
        }
        const QVariant wire = input.readObject();
        if (input.hasFailed())
            return;
        storeField(field, readField(field, wire));
    }
}

QVariant WireRecord::readField(const QMetaProperty &field, const QVariant &wireValue) const
{
    const FieldAccess *a = accessOf(m_reading, field);
    if (!a)
        return FieldCoercion::forType(field.metaType(), wireValue);
    if (a->pointee) {
        // A record of the field's class (or a subclass) is stored as it came.
        const QObject *object = objectIn(wireValue);
        if (object && object->metaObject()->inherits(a->pointee))
            return wireValue;
    }
    return FieldCoercion::forType(a->type, wireValue);
}

void WireRecord::storeField(const QMetaProperty &field, const QVariant &value)
{
    const FieldAccess *a = accessOf(m_reading, field);
    if (!a || !a->write) {
        field.write(this, value);
        return;
    }
    const QMetaType type = value.metaType();
    void *data = nullptr;
    if (a->type.id() == QMetaType::QVariant) {
        data = const_cast<QVariant *>(&value); // the field holds the variant itself
    } else if (type == a->type) {
        data = const_cast<void *>(value.constData());
    } else if (a->pointee) {
        // QObject comes first in every QObject class, so the pointer is the same.
        const QObject *object = objectIn(value);
        if (object && object->metaObject()->inherits(a->pointee))
            data = const_cast<void *>(value.constData());
    }
    if (!data) {
        field.write(this, value); // converts, or refuses, as the meta-object does
        return;
    }
    // Straight to the setter; setters take the value by const reference, so it is only read.
    int status = -1;
    int flags = 0;
    void *argv[] = {data, const_cast<QVariant *>(&value), &status, &flags};
    a->write(this, QMetaObject::WriteProperty, a->relativeIndex, argv);
}
