#pragma once

// Base of the game-server and launch-channel enumerations: one shared
// constant object per value, created once in declaration order. On the wire
// an externalizable object with the enumeration's alias whose body is one
// AMF3 string, the constant's name; decoding hands back the very constant.
//
// Declaring one:
//   class JackpotAction : public NamedEnum {            // JackpotAction.h
//       Q_OBJECT
//       QML_ELEMENT
//       QML_UNCREATABLE("Enumeration values are shared constants")
//       Q_CLASSINFO("amfAlias", "sylvara.client.JackpotAction")
//       QL_NAMED_ENUM(JackpotAction)
//   public:
//       static JackpotAction *const UPDATE;
//       static JackpotAction *const HIT;
//   };
//   QL_NAMED_ENUM_CONSTANT(JackpotAction, UPDATE)         // JackpotAction.cpp,
//   QL_NAMED_ENUM_CONSTANT(JackpotAction, HIT)            // in declaration order
//
// Then: JackpotAction::constants(), JackpotAction::valueOf(u"HIT", &error),
// JackpotAction::staticEventDispatcher(), value->name(). A value made with
// the default constructor holds the first constant's name. An unknown name
// fails with "Invalid sylvara.client::JackpotAction value: NAME".
//
// Constants are defined during static initialisation of their own file: use
// them from functions, not from other files' static initialisers. That file
// sits in a static library, so the linker keeps it only when something names
// one of its constants: the alias-registration list should (e.g.
// `Q_UNUSED(JackpotAction::UPDATE)`), else reading fails with a logged error.

#include "Externalizable.h"
#include "platform/EventDispatcher.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>

class NamedEnum : public EventDispatcher, public Externalizable, public SharedConstant
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("Enumeration values are shared constants")

public:
    QString name() const { return m_name; }
    Q_INVOKABLE QString toString() const { return m_name; }
    // The same object, or the same enumeration class with the same name.
    Q_INVOKABLE bool equals(const QObject *other) const;
    // Package path "::" class name, from the alias ("sylvara.client::Method").
    QString qualifiedClassName() const;
    bool isDeclaredConstant() const { return m_declared; }

    void writeExternal(Amf3Output &output) const override;
    void readExternal(Amf3Input &input) override;
    QObject *sharedConstant() const override;

    // "Invalid " + qualified class name + " value: " + name ("null" if none).
    static QString invalidValueMessage(const QMetaObject *enumClass, const QString &name);

protected:
    struct Token
    {
    };
    // A blank value of an enumeration: holds its first constant's name.
    NamedEnum(const QList<NamedEnum *> &constants, QObject *parent);
    // A declared constant (only the enumeration class holds the token).
    NamedEnum(const QString &name, Token);

    virtual const QList<NamedEnum *> &getConstants() const = 0;
    static NamedEnum *readConstantOf(const QMetaObject *enumClass, const QList<NamedEnum *> &constants,
                                     Amf3Input &input);
    NamedEnum *findConstant(QStringView name) const;

    template<class T>
    static T *lookup(const QList<NamedEnum *> &constants, QStringView name, QString *error)
    {
        for (NamedEnum *c : constants) {
            if (c->m_name == name)
                return static_cast<T *>(c);
        }
        if (error)
            *error = invalidValueMessage(&T::staticMetaObject, name.isNull() ? QString() : name.toString());
        return nullptr;
    }

private:
    QString m_name;
    bool m_declared = false;
};

#define QL_NAMED_ENUM(T)                                                                          \
public:                                                                                           \
    explicit T(QObject *parent = nullptr) : NamedEnum(registry(), parent) {}                      \
    static QList<T *> constants()                                                                 \
    {                                                                                             \
        QList<T *> all;                                                                           \
        for (NamedEnum *c : registry())                                                           \
            all.append(static_cast<T *>(c));                                                      \
        return all;                                                                               \
    }                                                                                             \
    static QList<QObject *> declaredConstants() { return {registry().cbegin(), registry().cend()}; } \
    static T *valueOf(QStringView name, QString *error = nullptr)                                 \
    {                                                                                             \
        return NamedEnum::lookup<T>(registry(), name, error);                                     \
    }                                                                                             \
    /* Reads an enumeration body straight to its shared constant. */                             \
    static QObject *readConstantBody(Amf3Input &input)                                            \
    {                                                                                             \
        return NamedEnum::readConstantOf(&staticMetaObject, registry(), input);                   \
    }                                                                                             \
    static EventDispatcher *staticEventDispatcher()                                               \
    {                                                                                             \
        static EventDispatcher *dispatcher = new EventDispatcher;                                 \
        return dispatcher;                                                                        \
    }                                                                                             \
                                                                                                  \
protected:                                                                                        \
    const QList<NamedEnum *> &getConstants() const override { return registry(); }                \
                                                                                                  \
private:                                                                                          \
    T(const QString &name, Token token) : NamedEnum(name, token) {}                               \
    static QList<NamedEnum *> &registry()                                                         \
    {                                                                                             \
        static QList<NamedEnum *> all;                                                            \
        return all;                                                                               \
    }                                                                                             \
    static T *declare(const char *name)                                                           \
    {                                                                                             \
        T *constant = new T(QString::fromLatin1(name), Token{});                                  \
        registry().append(constant);                                                              \
        return constant;                                                                          \
    }                                                                                             \
                                                                                                  \
public:

#define QL_NAMED_ENUM_CONSTANT(T, NAME) T *const T::NAME = T::declare(#NAME);
