#pragma once

// The one alias table: class alias text <-> class, used by every AMF3 read
// and write. A QObject class declares its alias with
// Q_CLASSINFO("amfAlias", "sylvara.client.Balance") and needs a default
// constructor; a value type provides static amfAlias(), readAmf(Amf3Input&)
// and writeAmf(const T&, Amf3Output&) (see DecimalAmount).
//
//   ClassAliasRegistry::registerClass<Balance>();             // one class
//   ClassAliasRegistry::registerClasses<DecimalAmount, Balance, GameResponse>(); // a list, in order
//   ClassAliasRegistry::registerFactory("game.MyAction", [] { return makeIt(); }, meta);
//
// Entering an alias again for the same class changes nothing; for another
// class the later entry wins (logged). A class without an alias is skipped
// without a message. Aliases missing from the table are refused by the reader
// and the writer. Fill the table at start-up, before any client exists:
// registerBuiltins() enters the decimal amount and the list collection.

#include "Externalizable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <type_traits>

class AliasEntry
{
public:
    QString alias;
    QByteArray aliasUtf8; // the same as on the wire, for lookups on message bytes
    // QObject classes: the class and how to make a blank instance.
    const QMetaObject *metaObject = nullptr;
    std::function<QObject *()> create;
    // Casts without RTTI (set for classes entered with registerClass<T>()).
    Externalizable *(*asExternalizable)(QObject *) = nullptr;
    SharedConstant *(*asSharedConstant)(QObject *) = nullptr;
    // Enumerations: reads the body and hands back the shared constant (no
    // blank value is made); fails the input and returns null on a bad name.
    QObject *(*readConstant)(Amf3Input &) = nullptr;
    // Value types: their meta type and body codec.
    QMetaType valueType;
    QVariant (*readValue)(Amf3Input &) = nullptr;
    void (*writeValue)(const QVariant &, Amf3Output &) = nullptr;
};

class ClassAliasRegistry
{
public:
    template<class T>
    static void registerClass()
    {
        if constexpr (std::is_base_of_v<QObject, T>) {
            Externalizable *(*cast)(QObject *) = nullptr;
            QObject *(*readConstant)(Amf3Input &) = nullptr;
            if constexpr (std::is_base_of_v<Externalizable, T>)
                cast = [](QObject *o) { return static_cast<Externalizable *>(static_cast<T *>(o)); };
            SharedConstant *(*shared)(QObject *) = nullptr;
            if constexpr (std::is_base_of_v<SharedConstant, T>)
                shared = [](QObject *o) { return static_cast<SharedConstant *>(static_cast<T *>(o)); };
            if constexpr (requires(Amf3Input &in) { T::readConstantBody(in); })
                readConstant = [](Amf3Input &in) -> QObject * { return T::readConstantBody(in); };
            registerObjectClass(&T::staticMetaObject, [] { return static_cast<QObject *>(new T); }, cast,
                                readConstant, shared);
        } else {
            registerValueType(T::amfAlias(), QMetaType::fromType<T>(),
                              [](Amf3Input &in) { return T::readAmf(in); },
                              [](const QVariant &v, Amf3Output &out) { T::writeAmf(v.value<T>(), out); });
        }
    }

    template<class... T>
    static void registerClasses() { (registerClass<T>(), ...); }

    // A QObject class: the alias comes from its Q_CLASSINFO("amfAlias").
    static void registerObjectClass(const QMetaObject *metaObject, std::function<QObject *()> create,
                                    Externalizable *(*asExternalizable)(QObject *) = nullptr,
                                    QObject *(*readConstant)(Amf3Input &) = nullptr,
                                    SharedConstant *(*asSharedConstant)(QObject *) = nullptr);
    // A class known only at run time (a game module's QML type): alias given.
    static void registerFactory(const QString &alias, std::function<QObject *()> create,
                                const QMetaObject *metaObject);
    static void registerValueType(const QString &alias, QMetaType type,
                                  QVariant (*read)(Amf3Input &),
                                  void (*write)(const QVariant &, Amf3Output &));

    // DecimalAmount ("java.math.BigDecimal") and ArrayCollection.
    static void registerBuiltins();

    static const AliasEntry *find(const QString &alias);
    // The same from the alias's UTF-8 bytes (as a message holds it).
    static const AliasEntry *findUtf8(QByteArrayView alias);
    // The entry for this object's class: its exact meta-object, else the
    // alias it declares (class info, or an "amfAlias" property for QML types).
    static const AliasEntry *findFor(const QObject *object);
    static const AliasEntry *findFor(QMetaType valueType);
    // Whether the entry reads the built-in decimal amount (a reader may then
    // parse its body in place).
    static bool readsBuiltinDecimal(const AliasEntry *entry);

    // Whether moc made this meta-object (it lives as long as the process),
    // rather than the script engine (it goes with the script type).
    static bool isCompiledClass(const QMetaObject *metaObject);

    // The alias a class declares itself (its own Q_CLASSINFO), or empty.
    static QString declaredAlias(const QMetaObject *metaObject);
    // "sylvara.client.Method" -> "sylvara.client::Method".
    static QString qualifiedName(const QString &alias);
};
