/*
 * Keeps the settings in one replaceable property map, with typed access on top. Reads and writes
 * go through bag(), which makes a map when none is there, while joinWith() copies the current
 * values into another map and then uses that one. A pointer to an earlier map therefore stops
 * following the settings after a join.
 */
#include "lobby/GameConfig.h"

#include "lobby/LobbyLogging.h"
#include "utils/BoolReads.h"
#include "lobby/PropertyChangedEvent.h"
#include "resources/LooseValues.h"

GameConfig::GameConfig(QObject *parent)
    : GameConfig(static_cast<QQmlPropertyMap *>(nullptr), parent)
{
}

GameConfig::GameConfig(QQmlPropertyMap *defaults, QObject *parent)
    : EventDispatcher(parent)
{
    const bool hasDefaults = defaults != nullptr;
    joinWith(defaults);
    // The bag holds a pointer to itself here, not a copy: until a join replaces the bag, a changed
    // setting also shows in defaultValues().
    if (hasDefaults)
        m_bag->insert(DefaultValuesKey, QVariant::fromValue<QObject *>(m_bag.data()));
}

GameConfig::GameConfig(const QVariantMap &defaults, QObject *parent)
    : EventDispatcher(parent)
{
    auto *map = new QQmlPropertyMap(this);
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
        map->insert(it.key(), it.value());
    joinWith(map);
    m_bag->insert(DefaultValuesKey, QVariant::fromValue<QObject *>(m_bag.data()));
}

QQmlPropertyMap *GameConfig::bag() const
{
    // A joined bag with another owner may be deleted by it; what it held is
    // gone with it, but the settings go on in a new empty bag.
    if (!m_bag) {
        if (m_hadBag)
            qCWarning(lcLobby) << "The game settings object was deleted by its owner; settings start empty";
        m_bag = new QQmlPropertyMap(const_cast<GameConfig *>(this));
        m_hadBag = true;
    }
    return m_bag;
}

QQmlPropertyMap *GameConfig::adopt(QQmlPropertyMap *map)
{
    // A map that already has a parent keeps it, which is why m_bag is a QPointer: it turns null
    // when that owner deletes the map.
    if (!map)
        map = new QQmlPropertyMap(this);
    else if (!map->parent())
        map->setParent(this);
    return map;
}

void GameConfig::joinWith(QQmlPropertyMap *obj)
{
    obj = adopt(obj);
    // Joining the current bag to itself copies nothing. Otherwise {isMenu: true} joined with
    // {isMenu: false, x: 1} gives {isMenu: true, x: 1}, and a defaultValues entry is carried over
    // still pointing at the earlier bag.
    if (m_bag && m_bag != obj) {
        const QStringList keys = m_bag->keys();
        for (const QString &key : keys)
            obj->insert(key, m_bag->value(key));
    }
    m_bag = obj;
    m_hadBag = true;
}

void GameConfig::joinWith(const QVariantMap &obj)
{
    auto *map = new QQmlPropertyMap(this);
    for (auto it = obj.cbegin(); it != obj.cend(); ++it)
        map->insert(it.key(), it.value());
    joinWith(map);
}

void GameConfig::setProperty(const QString &name, const QVariant &value, bool notify)
{
    QQmlPropertyMap *map = bag();
    // A value loosely equal to the stored one is dropped: no event, and the stored type stays as
    // it was.
    if (LooseValues::looseEquals(map->value(name), value))
        return;
    // Stored before the event, so a listener that reads the key gets the new value.
    map->insert(name, value);
    if (notify)
        dispatchPropertyChangedEvent(name);
}

QVariant GameConfig::getProperty(const QString &name) const
{
    QQmlPropertyMap *map = bag();
    return map->contains(name) ? map->value(name) : QVariant();
}

void GameConfig::dispatchPropertyChangedEvent(const QString &name)
{
    // The event lives on the stack, so a listener must not keep a pointer to it.
    PropertyChangedEvent event(PropertyChangedEvent::PROPERTY_CHANGED, name);
    dispatchEvent(event);
}

bool GameConfig::readBool(const QString &key) const
{
    return utils::lenientBool(getProperty(key));
}

bool GameConfig::isFullscreen() const { return readBool(FullscreenKey); }
void GameConfig::setIsFullscreen(bool on) { setProperty(FullscreenKey, on); }
bool GameConfig::isStretch() const { return readBool(StretchKey); }
void GameConfig::setIsStretch(bool on) { setProperty(StretchKey, on); }
bool GameConfig::isSound() const { return readBool(SoundKey); }
void GameConfig::setIsSound(bool on) { setProperty(SoundKey, on); }
bool GameConfig::isKeypanel() const { return readBool(KeypanelKey); }
void GameConfig::setIsKeypanel(bool on) { setProperty(KeypanelKey, on); }
bool GameConfig::isMenu() const { return readBool(MenuKey); }
void GameConfig::setIsMenu(bool on) { setProperty(MenuKey, on); }
bool GameConfig::creditsDisplayMode() const { return readBool(CreditsDisplayKey); }
void GameConfig::setCreditsDisplayMode(bool on) { setProperty(CreditsDisplayKey, on); }

double GameConfig::masterSoundVolume() const
{
    // An absent volume counts as 1.0, and text is read by its leading number. No range is enforced
    // here.
    const QVariant v = getProperty(VolumeKey);
    if (LooseValues::isAbsent(v))
        return 1.0;
    if (LooseValues::isNumber(v))
        return v.toDouble();
    return LooseValues::leadingNumber(v.toString());
}

void GameConfig::setMasterSoundVolume(double volume) { setProperty(VolumeKey, volume); }

QVariant GameConfig::locale() const { return getProperty(LocaleKey); }
// Stored as text whatever type comes in, so locale() then gives back a string.
void GameConfig::setLocale(const QVariant &locale) { setProperty(LocaleKey, locale.toString()); }

QVariant GameConfig::defaultValues() const { return getProperty(DefaultValuesKey); }
