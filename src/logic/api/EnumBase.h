#pragma once

// Base of the game-logic and game-replay enumerations: one shared constant
// object per value, with a name (its wire form and its text) and a running
// number `id` that never travels. Unlike NamedEnum, a value made without a
// name stays blank (written with an AMF3 null body, never read back), and
// getValue() answers nullptr for an unknown name instead of failing.
//
//   class Game_Status : public EnumBase {                 // Game_Status.h
//       Q_OBJECT
//       QML_ELEMENT
//       QML_UNCREATABLE("Enumeration values are shared constants")
//       Q_CLASSINFO("amfAlias", "logic.api.gamelogic.Game_Status")
//       QL_ENUM_BASE(Game_Status)
//   public:
//       static Game_Status *const NOT_STARTED;
//       ...
//   };
//   QL_ENUM_BASE_CONSTANT(Game_Status, NOT_STARTED)       // Game_Status.cpp, in
//   QL_ENUM_BASE_CONSTANT_AT(FeatureID, PICKME, 1)        // declaration order; _AT
//                                                         // restarts the numbering
// Constants are made during static initialisation of their own file: use
// them from functions, not from other files' static initialisers.

#include "amf/Externalizable.h"
#include "platform/EventDispatcher.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

class EnumBase : public EventDispatcher, public Externalizable, public SharedConstant
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(int id READ id CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Enumeration values are shared constants")

public:
    // One enumeration's constants by name, and its id counter.
    class Registry
    {
    public:
        EnumBase *find(QStringView name) const;
        // The counter's value (first set to reset when reset >= 0), then counts on.
        qint32 nextId(qint32 reset);
        // The declared constants in declaration order.
        QList<QObject *> ordered() const { return {m_ordered.cbegin(), m_ordered.cend()}; }

    private:
        friend class EnumBase;
        QHash<QString, EnumBase *> m_byName;
        QList<EnumBase *> m_ordered;
        qint32 m_counter = 0;
    };

    QString name() const { return m_name; }
    qint32 id() const { return m_id; }
    bool isBlank() const { return m_name.isNull(); }
    bool isDeclaredConstant() const { return m_declared; }

    // nullptr stays nullptr; otherwise the declared constant of the value's
    // name in its own enumeration (RecordError for a blank value).
    static EnumBase *normalize(const EnumBase *value);
    // How a record reads an enumeration field: one AMF3 value; a numbered
    // enumeration value gives its declared constant, anything else nullptr.
    static EnumBase *readEnum(Amf3Input &input);
    // The reader's shortcut for a body of this enumeration: the declared
    // constant of the name read, or null after failing the input.
    static EnumBase *readConstantOf(const QMetaObject *enumClass, const Registry &registry, Amf3Input &input);

    void readExternal(Amf3Input &input) override;
    void writeExternal(Amf3Output &output) const override;
    QObject *sharedConstant() const override;

    // The declared constant of this value's name (RecordError when blank).
    EnumBase *asConst() const { return constantOf(m_name); }
    Q_INVOKABLE QString toString() const { return m_name; }
    // This very value, or one of the same enumeration class with the same name.
    Q_INVOKABLE bool equals(const QObject *other) const;

    // The declared constant of that name (RecordError for an unknown name).
    EnumBase *constantOf(const QString &name) const;
    // Package path "::" class name ("logic.api.gamelogic::FeatureID").
    QString qualifiedClassName() const;
    // "Invalid " + qualified class name + " value: " + name ("null" if none).
    static QString invalidValueMessage(const QMetaObject *enumClass, const QString &name);

protected:
    // Only the enumeration classes can get a token, so only they declare constants.
    class Restrictor
    {
        friend class EnumBase;
        Restrictor() = default;
    };
    static Restrictor restrictor() { return Restrictor(); }

    // A blank value: no name, id 0.
    explicit EnumBase(QObject *parent);
    // A copy of the declared constant of that name (RecordError if unknown);
    // an empty name gives a blank value.
    // (The class is passed in: while the base is built, metaObject() is still the base's.)
    EnumBase(Registry &registry, const QMetaObject *enumClass, const QString &name, QObject *parent);
    // A declared constant, entered in the registry under its name.
    EnumBase(Registry &registry, const QString &name, Restrictor token, qint32 idReset);

    virtual Registry &getConstants() const = 0;
    qint32 getNextId(qint32 reset = -1) { return getConstants().nextId(reset); }

private:
    QString m_name;
    qint32 m_id = 0;
    bool m_declared = false;
};

#define QL_ENUM_BASE(T)                                                                           \
public:                                                                                           \
    explicit T(QObject *parent = nullptr) : EnumBase(parent) {}                                   \
    T(const QString &name, QObject *parent)                                                       \
        : EnumBase(registry(), &T::staticMetaObject, name, parent) {}                             \
    static T *getValue(QStringView name) { return static_cast<T *>(registry().find(name)); }      \
    static QList<QObject *> declaredConstants() { return registry().ordered(); }                  \
    static QObject *readConstantBody(Amf3Input &input)                                            \
    {                                                                                             \
        return EnumBase::readConstantOf(&staticMetaObject, registry(), input);                    \
    }                                                                                             \
                                                                                                  \
protected:                                                                                        \
    Registry &getConstants() const override { return registry(); }                                \
                                                                                                  \
private:                                                                                          \
    T(const QString &name, Restrictor token, qint32 idReset)                                      \
        : EnumBase(registry(), name, token, idReset) {}                                           \
    static Registry &registry()                                                                   \
    {                                                                                             \
        static Registry r;                                                                        \
        return r;                                                                                 \
    }                                                                                             \
    static T *declare(const char *name, qint32 idReset = -1)                                      \
    {                                                                                             \
        return new T(QString::fromLatin1(name), restrictor(), idReset);                           \
    }                                                                                             \
                                                                                                  \
public:

#define QL_ENUM_BASE_CONSTANT(T, NAME) T *const T::NAME = T::declare(#NAME);
#define QL_ENUM_BASE_CONSTANT_AT(T, NAME, RESET) T *const T::NAME = T::declare(#NAME, RESET);
