/*
 * Keeps the game's settings in step with their saved form and with the launcher parts that act on
 * them. create() fills the settings in layers, from profile defaults through fixed defaults to
 * saved values, and only then listens for changes. From there one handler stores a reported change
 * and applies it through the sound system, the stage or a hook; the triggers merely flip a setting
 * and leave the rest to that handler. Saved values live in the config store or the airAppConfig
 * map in the app runtime, and in page cookies elsewhere. joinGame() adds the game's own settings
 * and loads the saved values again.
 */
#include "GameSettingsBinding.h"

#include "LauncherLogging.h"

#include "config/CasinoAppConfig.h"
#include "lobby/GameConfig.h"
#include "lobby/PropertyChangedEvent.h"
#include "platform/PageBridge.h"
#include "platform/SoundSystem.h"
#include "platform/gui/Stage.h"
#include "config/Config.h"
#include "resources/LooseValues.h"
#include "utils/BoolReads.h"
#include "utils/Helpers.h"
#include "utils/LauncherParams.h"
#include "utils/LaunchKeys.h"
#include "utils/Platform.h"

#include <QQmlPropertyMap>

namespace {

// The keys airAppConfig keeps, with the name it keeps each under; stretch
// is stored negated as "preserve the aspect ratio".
struct AirKey
{
    QString setting;
    QString stored;
    // Applied in both directions: a stored "preserve" of true loads as stretch false, and stretch
    // true is stored as "preserve" false.
    bool negated;
};
const QList<AirKey> &airKeys()
{
    // Built on the first call and not at program start, so the key constants copied from other
    // files are initialised by then.
    static const QList<AirKey> keys{
        {GameConfig::FullscreenKey, LaunchKeys::FullScreen, false},
        {GameConfig::SoundKey, LaunchKeys::GameSound, false},
        {GameConfig::StretchKey, LaunchKeys::PreserveAspectRatio, true},
        {GameConfig::KeypanelKey, LaunchKeys::GameKeyboard, false},
        {GameConfig::MenuKey, LaunchKeys::GameMenu, false},
    };
    return keys;
}

// Decides by type alone: a script value counts as an object even when it holds a plain number or
// text.
bool isObject(const QVariant &value)
{
    return value.metaType().flags().testFlag(QMetaType::PointerToQObject)
        || value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantList
        || value.metaType() == QMetaType::fromType<QJSValue>();
}

} // namespace

GameSettingsBinding::GameSettingsBinding(LauncherParams *params, PageBridge *page, SoundSystem *sound,
                                         QObject *parent)
    : QObject(parent)
    , m_params(params)
    , m_page(page)
    , m_sound(sound)
{
}

GameSettingsBinding::~GameSettingsBinding() = default;

void GameSettingsBinding::setStage(Stage *stage)
{
    // The old stage is let go first, or its full-screen changes would still be written into these
    // settings. Null is allowed and leaves no stage bound.
    if (m_stage)
        disconnect(m_stage, nullptr, this, nullptr);
    m_stage = stage;
    if (stage)
        connect(stage, &Stage::fullScreenChanged, this, &GameSettingsBinding::onStageFullScreenChanged);
}

Config *GameSettingsBinding::settingsStore() const
{
    // Null is a normal answer: loading and storing then fall back to the airAppConfig map.
    return m_params ? m_params->gameConfStorage() : nullptr;
}

QVariantMap GameSettingsBinding::airAppConfig() const
{
    // This is a copy. A change to it takes effect only when the map is put back into the
    // parameters, as store() does.
    return m_params ? m_params->value(LaunchKeys::AirAppConfig).toMap() : QVariantMap();
}

bool GameSettingsBinding::isSlotMachine() const
{
    return Platform::isAir() && utils::lenientBool(airAppConfig().value(LaunchKeys::IsSlotMachine));
}

GameConfig *GameSettingsBinding::create(CasinoAppConfig *profile)
{
    m_profile = profile;
    if (profile)
        m_profileLocale = profile->locale();
    const QVariant defaults = profile ? profile->gameDefaultValues() : QVariant();
    // Only a map is accepted as the profile's defaults; any other value starts the settings
    // without them.
    m_settings = defaults.typeId() == QMetaType::QVariantMap ? new GameConfig(defaults.toMap(), this)
                                                              : new GameConfig(this);
    QQmlPropertyMap *bag = m_settings->properties();
    if (!bag->contains(GameConfig::DefaultValuesKey))
        bag->insert(GameConfig::DefaultValuesKey, QVariant::fromValue(nullptr)); // the profile has none
    const QVariantMap initial{
        {GameConfig::FullscreenKey, false},
        {GameConfig::SoundKey, true},
        {GameConfig::LocaleKey, m_profileLocale},
        {GameConfig::VolumeKey, 1.0},
    };
    // Fills gaps only: a profile that sets sound to false keeps false, although the value here is
    // true.
    for (auto it = initial.cbegin(); it != initial.cend(); ++it) {
        if (!bag->contains(it.key()))
            bag->insert(it.key(), it.value());
    }
    // Loading has to follow the defaults above, because the cookie branch asks only for keys the
    // bag already holds.
    loadGameConfig();
    // Sound and locale are applied by hand, since no listener is attached yet to do it.
    setSound();
    setLocale();
    // Attached after loading, so the values just read are not written straight back to where they
    // came from.
    m_settings->addEventListener(
        PropertyChangedEvent::PROPERTY_CHANGED,
        [this](Event &event) {
            if (auto *changed = qobject_cast<PropertyChangedEvent *>(&event))
                onGameConfigPropertyChanged(changed->propertyName());
        },
        0, this);
    return m_settings;
}

void GameSettingsBinding::joinGame(const QVariant &gameSettings)
{
    if (!m_settings)
        return;
    const QVariantMap defaults{{GameConfig::KeypanelKey, true}, {GameConfig::MenuKey, true}};
    m_settings->joinWith(defaults);
    // The game may hand over a live property map or a plain map; anything else converts to an
    // empty map and adds nothing.
    if (auto *map = qobject_cast<QQmlPropertyMap *>(gameSettings.value<QObject *>()))
        m_settings->joinWith(map);
    else
        m_settings->joinWith(gameSettings.toMap());
    // Loaded again last, so saved values win over those the game brought. Keys the game has just
    // added can now be found among the cookies too.
    loadGameConfig();
}

void GameSettingsBinding::copyFromStore()
{
    Config *store = settingsStore();
    if (!store || !m_settings)
        return;
    const QVariantMap params = store->extractParams();
    QVariantHash values;
    values.reserve(params.size());
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        const QString text = it.value().toString();
        // "null" is what an absent value was written as: it reads back absent.
        values.insert(it.key(), text == QLatin1String("null") ? QVariant() : QVariant(text));
    }
    // One insert of them all: each single insert of a new key rebuilds the
    // map's meta-object, which makes a file of many keys quadratic.
    m_settings->properties()->insert(values);
}

void GameSettingsBinding::loadGameConfig()
{
    if (!m_settings)
        return;
    if (Platform::isAir()) {
        loadGameConfigAir();
        return;
    }
    QQmlPropertyMap *bag = m_settings->properties();
    if (!m_page || !m_page->available())
        return;
    // Without a page the method has already returned and the defaults stand. The key list is taken
    // before the loop, which inserts into the same bag.
    const QStringList keys = bag->keys();
    for (const QString &key : keys) {
        const QVariant value = m_page->call(QStringLiteral("getCookieValue"), {key});
        // A missing cookie leaves the present value alone.
        if (value.isValid() && !value.isNull())
            bag->insert(key, value);
    }
}

void GameSettingsBinding::loadGameConfigAir()
{
    if (!m_settings)
        return;
    // When a store exists it is the only source: even if nothing could be loaded from it,
    // airAppConfig is not consulted.
    if (Config *store = settingsStore()) {
        if (!store->isLoaded()) {
            store->loadMeLocal(); // no file yet: nothing to copy
            if (store->isLoaded())
                copyFromStore();
        } else {
            // Already loaded, so the values in memory are copied without reading the file again;
            // joinGame() usually comes this way.
            copyFromStore();
        }
        return;
    }
    const QVariantMap air = airAppConfig();
    if (air.isEmpty())
        return;
    QQmlPropertyMap *bag = m_settings->properties();
    for (const AirKey &key : airKeys()) {
        // An absent key keeps its default; reading it as false would switch on stretch, whose
        // stored form is negated.
        if (!air.contains(key.stored))
            continue;
        const bool on = utils::lenientBool(air.value(key.stored));
        bag->insert(key.setting, key.negated ? !on : on);
    }
    // Handled apart from the table because the locale is text, not a switch.
    if (air.contains(LaunchKeys::Locale))
        bag->insert(GameConfig::LocaleKey, air.value(LaunchKeys::Locale));
}

// Returns a null string, not merely an empty one, for a value without a text form; store() relies
// on that difference to write "null".
QString GameSettingsBinding::storedText(const QVariant &value)
{
    if (LooseValues::isAbsent(value) || isObject(value))
        return {};
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    // Seventeen significant digits let any double be read back exactly: 0.5 stays "0.5", while 0.1
    // becomes "0.10000000000000001".
    if (LooseValues::isNumber(value))
        return QString::number(value.toDouble(), 'g', 17);
    return value.toString();
}

void GameSettingsBinding::store(const QString &key, const QVariant &value)
{
    if (isObject(value))
        return; // objects have no text form to read back
    const QString text = storedText(value);
    if (Platform::isAir()) {
        if (Config *store = settingsStore()) {
            // The counterpart of copyFromStore(), which turns the text "null" back into an absent
            // value.
            store->setAsStr(key, text.isNull() ? QStringLiteral("null") : text);
            // Saved after every single change. A failure is only logged; the game goes on with the
            // new value.
            const QString error = store->saveMe();
            if (!error.isEmpty())
                qCWarning(lcLauncher) << "game settings not saved:" << error;
            return;
        }
        if (!m_params || !m_params->contains(LaunchKeys::AirAppConfig))
            return;
        // Only the settings in the table have a place in this map; a change to another one, such
        // as the volume, is not kept here.
        for (const AirKey &air : airKeys()) {
            if (air.setting != key)
                continue;
            QVariantMap config = airAppConfig();
            // The value has become text by now, so it is parsed back: stretch true gives "true",
            // then on, and is stored negated as false.
            const bool on = utils::parseBool(text);
            config.insert(air.stored, air.negated ? !on : on);
            m_params->setValue(LaunchKeys::AirAppConfig, config);
        }
        return;
    }
    if (m_page && m_page->available())
        m_page->call(QStringLiteral("setCookieValue"), {key, text});
}

void GameSettingsBinding::onGameConfigPropertyChanged(const QString &key)
{
    // Stored before it is applied, so a setter that corrects the value, as setFullscreen() does on
    // refusal, has its correction stored after this one.
    store(key, m_settings->getProperty(key));
    if (key == GameConfig::StretchKey)
        setStretch();
    else if (key == GameConfig::FullscreenKey)
        setFullscreen();
    else if (key == GameConfig::SoundKey)
        setSound();
    else if (key == GameConfig::KeypanelKey)
        setKeyboard();
    else if (key == GameConfig::MenuKey)
        setMenu();
    else if (key == GameConfig::LocaleKey)
        setLocale();
    else if (key == GameConfig::CreditsDisplayKey && m_hooks.creditsDisplay)
        m_hooks.creditsDisplay(m_settings->creditsDisplayMode());
}

void GameSettingsBinding::setSound()
{
    if (!m_settings || !m_sound)
        return;
    // Muting sets the master volume to zero and leaves the volume setting untouched: at 0.7, sound
    // off gives 0.0 and sound on gives 0.7 again.
    m_sound->setMasterVolume(m_settings->isSound() ? m_settings->masterSoundVolume() : 0.0);
}

void GameSettingsBinding::setStretch()
{
    if (m_settings && m_hooks.stretch)
        m_hooks.stretch(m_settings->isStretch());
}

void GameSettingsBinding::setFullscreen()
{
    if (!m_settings || !m_stage)
        return;
    using State = Stage::DisplayState;
    // The app runtime asks for the interactive kind of full screen, the page for the plain one.
    const State wanted = !m_settings->isFullscreen() ? State::Normal
        : Platform::isAir()                        ? State::FullScreenInteractive
                                                   : State::FullScreen;
    // Ends the circle between setting and stage: a change that began at the stage comes back here
    // through the setting and finds nothing left to do.
    if (m_stage->displayState() == wanted)
        return;
    if (!m_stage->setDisplayState(wanted)) {
        qCInfo(lcLauncher) << "full screen refused";
        // The setting returns to false, so it does not claim a full screen that the stage refused.
        m_settings->setIsFullscreen(false);
    }
}

void GameSettingsBinding::setKeyboard()
{
    if (m_settings && m_hooks.keyboard)
        m_hooks.keyboard(m_settings->isKeypanel());
}

void GameSettingsBinding::setMenu()
{
    if (m_settings && m_hooks.menu)
        m_hooks.menu(m_settings->isMenu());
}

// Only these two spellings of each locale are known: "ru_ru" becomes "ru_RU", while "de_DE" or an
// absent id gives the profile's locale.
QString GameSettingsBinding::mapLocale(const QVariant &localeId, const QString &profileLocale)
{
    const QString id = localeId.toString();
    if (id == QLatin1String("ru_ru") || id == QLatin1String("ru_RU"))
        return QStringLiteral("ru_RU");
    if (id == QLatin1String("en_us") || id == QLatin1String("en_US"))
        return QStringLiteral("en_US");
    return profileLocale;
}

void GameSettingsBinding::setLocale()
{
    if (!m_settings || !m_hooks.localeChain)
        return;
    if (!m_profile) {
        m_hooks.localeChain({QStringLiteral("en_US"), QStringLiteral("en_US")});
        return;
    }
    const QString profileLocale = m_profile->locale();
    // The first entry is the wanted locale, the second the fallback: setting "en_us" with a
    // "ru_RU" profile gives en_US, then ru_RU.
    m_hooks.localeChain({mapLocale(m_settings->locale(), profileLocale), profileLocale});
}

QStringList GameSettingsBinding::startupLocaleChain(const CasinoAppConfig *profile, const QVariant &airAppConfig,
                                                    bool appRuntime, bool profileFailed)
{
    const QVariantMap air = airAppConfig.toMap();
    // In the app runtime a present configuration decides alone, and its two locales are used as
    // they come, without mapLocale().
    if (appRuntime && airAppConfig.isValid() && !airAppConfig.isNull())
        return {air.value(LaunchKeys::Locale).toString(), air.value(LaunchKeys::DefaultLocale).toString()};
    if (!profile)
        return {QStringLiteral("en_US"), QStringLiteral("en_US")};
    // A failed profile is trusted only for its default locale, so both entries are then the same.
    const QString first = profileFailed ? profile->defaultLocale() : profile->locale();
    return {first, profile->defaultLocale()};
}

void GameSettingsBinding::onStageFullScreenChanged()
{
    // A slot machine's full screen is not the player's choice, so stage changes there never reach
    // the settings.
    if (!m_settings || !m_stage || isSlotMachine())
        return;
    const bool full = m_stage->isFullScreen();
    // The setting is updated before the hook runs, so the hook's receiver reads the new state from
    // either source.
    m_settings->setIsFullscreen(full);
    if (m_hooks.fullScreenReported)
        m_hooks.fullScreenReported(full);
}

void GameSettingsBinding::fullscreenTrigger()
{
    // Only the setting is flipped here; the stage follows through the change handler. On a slot
    // machine the trigger does nothing.
    if (m_settings && !isSlotMachine())
        m_settings->setIsFullscreen(!m_settings->isFullscreen());
}

void GameSettingsBinding::stretchTrigger()
{
    // Like the triggers below, this does nothing before create() has made the settings.
    if (m_settings)
        m_settings->setIsStretch(!m_settings->isStretch());
}

void GameSettingsBinding::soundTrigger()
{
    if (m_settings)
        m_settings->setIsSound(!m_settings->isSound());
}

void GameSettingsBinding::keypanelTrigger()
{
    if (m_settings)
        m_settings->setIsKeypanel(!m_settings->isKeypanel());
}

void GameSettingsBinding::menuTrigger()
{
    if (m_settings)
        m_settings->setIsMenu(!m_settings->isMenu());
}

void GameSettingsBinding::creditsDisplayModeTrigger()
{
    // The mode has two states, so negating it switches to the other; the change handler passes the
    // result to the creditsDisplay hook.
    if (m_settings)
        m_settings->setCreditsDisplayMode(!m_settings->creditsDisplayMode());
}
