#pragma once

// What a script sees under an enumeration's name: one read-only member per
// declared constant (`FeatureID.FREE_GAME`, `Method.END_GAME`), the very
// shared constant objects, and the class-level look-ups by name. Each
// enumeration declares a small singleton of its own beside its class:
//
//   class Game_StatusConstants : public EnumConstants {
//       Q_OBJECT
//       QML_NAMED_ELEMENT(Game_Status)
//       QML_SINGLETON
//   public:
//       Game_StatusConstants() : EnumConstants(this, Game_Status::declaredConstants()) {}
//   };

#include <QList>
#include <QObject>
#include <QQmlPropertyMap>
#include <QString>
#include <QVariantList>

class EnumConstants : public QQmlPropertyMap
{
    Q_OBJECT
    // Every constant in declaration order.
    Q_PROPERTY(QVariantList constants READ constants CONSTANT)

public:
    QVariantList constants() const;

    // The constant of that name, or null (the game-logic enumerations' getValue).
    Q_INVOKABLE QObject *getValue(const QString &name) const;
    // The constant of that name; an unknown name throws "Invalid ... value: NAME".
    Q_INVOKABLE QObject *valueOf(const QString &name) const;

protected:
    template<class Derived>
    EnumConstants(Derived *self, const QList<QObject *> &constants, const QMetaObject *enumClass)
        : QQmlPropertyMap(self, nullptr)
    {
        fill(constants, enumClass);
    }

    // The constants are fixed: a script's assignment leaves them as they are.
    QVariant updateValue(const QString &key, const QVariant &input) override;

private:
    void fill(const QList<QObject *> &constants, const QMetaObject *enumClass);

    QList<QObject *> m_constants;
    const QMetaObject *m_enumClass = nullptr;
};
