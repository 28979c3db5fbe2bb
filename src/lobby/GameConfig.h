#pragma once

#include "platform/EventDispatcher.h"

#include <QPointer>
#include <QQmlPropertyMap>
#include <QVariant>

// The game settings of one session, shared with the running game: one
// key/value bag (a QQmlPropertyMap, so a QML game reads and writes it as a
// plain object) with typed accessors for the launcher's keys. Writes through
// setProperty and the accessors raise "propertyChanged"; direct writes into
// the bag and joins raise nothing.
class GameConfig : public EventDispatcher
{
    Q_OBJECT
    Q_PROPERTY(QQmlPropertyMap *properties READ properties CONSTANT)
    Q_PROPERTY(bool isFullscreen READ isFullscreen WRITE setIsFullscreen)
    Q_PROPERTY(bool isStretch READ isStretch WRITE setIsStretch)
    Q_PROPERTY(bool isSound READ isSound WRITE setIsSound)
    Q_PROPERTY(double masterSoundVolume READ masterSoundVolume WRITE setMasterSoundVolume)
    Q_PROPERTY(bool isKeypanel READ isKeypanel WRITE setIsKeypanel)
    Q_PROPERTY(bool isMenu READ isMenu WRITE setIsMenu)
    Q_PROPERTY(QVariant locale READ locale WRITE setLocale)
    Q_PROPERTY(bool creditsDisplayMode READ creditsDisplayMode WRITE setCreditsDisplayMode)
    Q_PROPERTY(QVariant defaultValues READ defaultValues)
    QML_ELEMENT
    QML_UNCREATABLE("Made by the launcher")

public:
    static inline const QString FullscreenKey = QStringLiteral("fullscreenOnOff");
    static inline const QString StretchKey = QStringLiteral("stretchOnOff");
    static inline const QString SoundKey = QStringLiteral("masterSoundOnOff");
    static inline const QString VolumeKey = QStringLiteral("masterSoundVolume");
    static inline const QString KeypanelKey = QStringLiteral("isKeypanel");
    static inline const QString MenuKey = QStringLiteral("isMenu");
    static inline const QString LocaleKey = QStringLiteral("localeID");
    static inline const QString CreditsDisplayKey = QStringLiteral("creditsDisplayMode");
    static inline const QString DefaultValuesKey = QStringLiteral("defaultValues");

    // The defaults become the bag itself (and are kept under "defaultValues");
    // without defaults the bag starts empty.
    explicit GameConfig(QObject *parent = nullptr);
    explicit GameConfig(QQmlPropertyMap *defaults, QObject *parent = nullptr);
    explicit GameConfig(const QVariantMap &defaults, QObject *parent = nullptr);

    Q_INVOKABLE void setProperty(const QString &name, const QVariant &value, bool notify = true);
    Q_INVOKABLE QVariant getProperty(const QString &name) const;
    QQmlPropertyMap *properties() const { return bag(); }

    // Copies every current key into obj (current values win), then obj
    // becomes the bag. Raises nothing. A null obj is a new empty object;
    // an object without a parent is adopted. One with another owner stays
    // its owner's: when the owner deletes it, the settings go on empty.
    Q_INVOKABLE void joinWith(QQmlPropertyMap *obj);
    Q_INVOKABLE void joinWith(const QVariantMap &obj);

    Q_INVOKABLE void dispatchPropertyChangedEvent(const QString &name);

    bool isFullscreen() const;
    void setIsFullscreen(bool on);
    bool isStretch() const;
    void setIsStretch(bool on);
    bool isSound() const;
    void setIsSound(bool on);
    double masterSoundVolume() const;
    void setMasterSoundVolume(double volume);
    bool isKeypanel() const;
    void setIsKeypanel(bool on);
    bool isMenu() const;
    void setIsMenu(bool on);
    QVariant locale() const;
    void setLocale(const QVariant &locale);
    bool creditsDisplayMode() const;
    void setCreditsDisplayMode(bool on);
    QVariant defaultValues() const;

private:
    bool readBool(const QString &key) const;
    QQmlPropertyMap *adopt(QQmlPropertyMap *map);
    QQmlPropertyMap *bag() const;

    mutable QPointer<QQmlPropertyMap> m_bag;
    mutable bool m_hadBag = false;
};
