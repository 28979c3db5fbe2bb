/*
 * Checks how GameSettingsBinding carries settings between a GameConfig and the place they are
 * kept: a settings file, page cookies or the launcher's airAppConfig map. A test builds a binding
 * with just the collaborators it needs, null for the others, and calls create() to get the
 * settings object. It then changes that object and looks at the store, page, sound or stage on the
 * far side. Hooks and stage are set before create(), since create() can already call out. The
 * sound object is shared by the tests, so init() puts its volume back before each row.
 */
#include "support/FakeRuntimeFacts.h"
#include "support/ScriptedPageBridge.h"

#include "config/CasinoAppConfig.h"
#include "config/Config.h"
#include "lobby/GameConfig.h"
#include "lobby/launcher/GameSettingsBinding.h"
#include "platform/AppStorage.h"
#include "platform/SoundSystem.h"
#include "platform/gui/Stage.h"
#include "utils/LauncherParams.h"

#include <QQmlPropertyMap>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A stage that may refuse full screen, as a page outside a user action does.
class RefusingStage final : public Stage
{
public:
    // A test may write this directly to start in full screen; that emits no signal.
    DisplayState state = DisplayState::Normal;
    bool refuse = false;
    int changes = 0;

    QSize size() const override { return {800, 600}; }
    DisplayState displayState() const override { return state; }
    // The request is counted before the refusal is decided, so a refused request shows up in
    // changes while state stays as it was.
    bool setDisplayState(DisplayState wanted) override
    {
        ++changes;
        if (refuse)
            return false;
        state = wanted;
        return true;
    }
    QImage grab() override { return {}; }
    // The state changes before the signal, so a listener that asks displayState() already sees
    // Normal.
    void playerLeavesFullScreen()
    {
        state = DisplayState::Normal;
        Q_EMIT fullScreenChanged();
    }
};

// Ids and values go in unescaped, so they must not contain XML markup characters.
QByteArray settingsFile(const QList<QPair<QString, QString>> &params)
{
    QByteArray xml = "<config><params>";
    for (const auto &[id, value] : params)
        xml += "<param id=\"" + id.toUtf8() + "\">" + value.toUtf8() + "</param>";
    return xml + "</params></config>";
}

} // namespace

class tst_SettingsBinding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void storedValuesReadBack_data();
    void storedValuesReadBack();
    void changesAreStoredOnce();
    void objectsAreNotStored();
    void volumeFollowsSound_data();
    void volumeFollowsSound();
    void refusedFullScreenFallsBack();
    void cookiesOnThePage();
    void slotMachineIgnoresStage();
    void airAppConfigRoad();
    void localeChain_data();
    void localeChain();

private:
    // cleanup() empties this pointer because the assignment in init() builds the new object before
    // dropping the old one; without the reset two would exist for a moment.
    std::unique_ptr<FakeRuntimeFacts> m_facts;
    std::unique_ptr<QTemporaryDir> m_dir;
    SilentSoundSystem m_sound;
};

void tst_SettingsBinding::init()
{
    m_facts = std::make_unique<FakeRuntimeFacts>();
    m_dir = std::make_unique<QTemporaryDir>();
    AppStorage::setDirectory(m_dir->path());
    // changesAreStoredOnce() leaves the volume at 0, while volumeFollowsSound() expects to start
    // from 1.
    m_sound.setMasterVolume(1);
}

void tst_SettingsBinding::cleanup()
{
    AppStorage::setDirectory(QString());
    m_facts.reset();
}

void tst_SettingsBinding::storedValuesReadBack_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("fullscreen");
    // isFullscreen() is false both for a stored false and for a missing value, so this column is
    // what tells the two apart.
    QTest::addColumn<bool>("absent");
    QTest::newRow("false overrides nothing") << "false" << false << false;
    QTest::newRow("true") << "true" << true << false;
    QTest::newRow("an absent value reads absent, not true") << "null" << false << true;
}

// What the settings file holds comes back as it was stored.
void tst_SettingsBinding::storedValuesReadBack()
{
    QFETCH(QString, stored);
    QFETCH(bool, fullscreen);
    QFETCH(bool, absent);
    const QString path = m_dir->filePath(QStringLiteral("config.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(
        settingsFile({{QStringLiteral("fullscreenOnOff"), stored}, {QStringLiteral("myKey"), QStringLiteral("7")}}));
    // Closing flushes the text to disk before Config reads the same path.
    file.close();

    // The store comes before params and binding, so it is destroyed after them; they work with
    // pointers to it.
    Config store(path);
    LauncherParams params;
    params.setGameConfStorage(&store);
    GameSettingsBinding binding(&params, nullptr, &m_sound);
    GameConfig *settings = binding.create(nullptr);
    QCOMPARE(settings->isFullscreen(), fullscreen);
    QCOMPARE(!settings->getProperty(QStringLiteral("fullscreenOnOff")).isValid(), absent);
    // A key the game made up itself comes through as well, as the text "7".
    QCOMPARE(settings->getProperty(QStringLiteral("myKey")).toString(), QStringLiteral("7"));
}

void tst_SettingsBinding::changesAreStoredOnce()
{
    const QString path = m_dir->filePath(QStringLiteral("config.xml"));
    Config store(path);
    LauncherParams params;
    params.setGameConfStorage(&store);
    GameSettingsBinding binding(&params, nullptr, &m_sound);
    GameConfig *settings = binding.create(nullptr);
    settings->setIsSound(false);
    settings->setIsSound(false); // no change: nothing written
    // A second Config on the same path sees what reached the disk, not what the first one holds in
    // memory.
    Config reread(path);
    QCOMPARE(reread.loadMeLocal(), QString());
    QCOMPARE(reread.asStr(QStringLiteral("masterSoundOnOff")), QStringLiteral("false"));
    // Turning the sound off takes effect at once, without a call to setSound().
    QCOMPARE(m_sound.masterVolume(), 0.0);
    settings->setProperty(QStringLiteral("speed"), 3);
    // An invalid value is written as the text "null", the same text that storedValuesReadBack()
    // reads back as absent.
    settings->setProperty(QStringLiteral("speed"), QVariant());
    Config again(path);
    again.loadMeLocal();
    QCOMPARE(again.asStr(QStringLiteral("speed")), QStringLiteral("null"));
}

void tst_SettingsBinding::objectsAreNotStored()
{
    const QString path = m_dir->filePath(QStringLiteral("config.xml"));
    Config store(path);
    LauncherParams params;
    params.setGameConfStorage(&store);
    GameSettingsBinding binding(&params, nullptr, &m_sound);
    GameConfig *settings = binding.create(nullptr);
    // Neither a map nor an object pointer has a plain text form; the settings accept both, but the
    // store must not gain a key for them.
    settings->setProperty(QStringLiteral("layout"), QVariantMap{{QStringLiteral("x"), 1}});
    settings->setProperty(QStringLiteral("owner"), QVariant::fromValue<QObject *>(&store));
    QVERIFY(!store.paramExists(QStringLiteral("layout")));
    QVERIFY(!store.paramExists(QStringLiteral("owner")));
}

void tst_SettingsBinding::volumeFollowsSound_data()
{
    QTest::addColumn<QVariant>("volume");
    QTest::addColumn<double>("expected");
    // The volume may come as text, as it does from a file or cookie, and is still read as a
    // number.
    QTest::newRow("half") << QVariant(QStringLiteral("0.5")) << 0.5;
    QTest::newRow("above one is one") << QVariant(3.0) << 1.0;
    QTest::newRow("below zero is zero") << QVariant(-1.0) << 0.0;
    // Text that is no number gives full volume, not silence.
    QTest::newRow("not a number is one") << QVariant(QStringLiteral("loud")) << 1.0;
}

void tst_SettingsBinding::volumeFollowsSound()
{
    QFETCH(QVariant, volume);
    QFETCH(double, expected);
    GameSettingsBinding binding(nullptr, nullptr, &m_sound);
    GameConfig *settings = binding.create(nullptr);
    settings->setProperty(QStringLiteral("masterSoundVolume"), volume);
    QCOMPARE(m_sound.masterVolume(), 1.0); // stored only, until the sound is applied
    // This call brings the stored volume to the sound system, limited to 0..1: 3.0 arrives as 1.0
    // and -1.0 as 0.0.
    binding.setSound();
    QCOMPARE(m_sound.masterVolume(), expected);
}

void tst_SettingsBinding::refusedFullScreenFallsBack()
{
    RefusingStage stage;
    stage.refuse = true;
    GameSettingsBinding binding(nullptr, nullptr, &m_sound);
    binding.setStage(&stage);
    GameConfig *settings = binding.create(nullptr);
    settings->setIsFullscreen(true);
    // One request: falling back to false must not ask the stage a second time.
    QCOMPARE(stage.changes, 1);
    QCOMPARE(settings->isFullscreen(), false);
}

void tst_SettingsBinding::cookiesOnThePage()
{
    // Not being an installed app is what sends the settings through the page's cookies.
    m_facts->installedApp = false;
    ScriptedPageBridge page;
    // One cookie has a value; an invalid answer for the others stands for a cookie that is not
    // set.
    page.answer(QStringLiteral("getCookieValue"), [](const QVariantList &args) {
        return args.value(0) == QLatin1String("masterSoundOnOff") ? QVariant(QStringLiteral("false")) : QVariant();
    });
    GameSettingsBinding binding(nullptr, &page, &m_sound);
    GameConfig *settings = binding.create(nullptr);
    QCOMPARE(settings->isSound(), false);
    QStringList asked;
    for (const auto &call : page.callsTo(QStringLiteral("getCookieValue")))
        asked << call.arguments.value(0).toString();
    // Sorting leaves the order of the questions open, but a cookie asked for twice would still
    // fail the comparison.
    asked.sort();
    QCOMPARE(asked, (QStringList{QStringLiteral("defaultValues"), QStringLiteral("fullscreenOnOff"),
                                 QStringLiteral("localeID"), QStringLiteral("masterSoundOnOff"),
                                 QStringLiteral("masterSoundVolume")}));
    // stretchOnOff is not among the cookies asked for above, yet a change to it is written, with
    // the bool turned into text.
    settings->setIsStretch(true);
    const auto sets = page.callsTo(QStringLiteral("setCookieValue"));
    QCOMPARE(sets.size(), 1);
    QCOMPARE(sets.first().arguments, (QVariantList{QStringLiteral("stretchOnOff"), QStringLiteral("true")}));
}

void tst_SettingsBinding::slotMachineIgnoresStage()
{
    RefusingStage stage;
    // The stage starts in full screen, in step with full_screen in the parameters, so that leaving
    // it is a real change.
    stage.state = Stage::DisplayState::FullScreenInteractive;
    QList<bool> reported;
    LauncherParams params({{QStringLiteral("airAppConfig"), QVariantMap{{QStringLiteral("isSlotMachine"), true},
                                                                        {QStringLiteral("full_screen"), true}}}});
    GameSettingsBinding binding(&params, nullptr, &m_sound);
    GameSettingsBinding::Hooks hooks;
    hooks.fullScreenReported = [&](bool state) { reported << state; };
    binding.setHooks(hooks);
    binding.setStage(&stage);
    GameConfig *settings = binding.create(nullptr);
    QCOMPARE(settings->isFullscreen(), true);
    // Both ways in are tried, the stage's own signal and the direct trigger; with isSlotMachine
    // set, neither alters the setting nor reports anything.
    stage.playerLeavesFullScreen();
    binding.fullscreenTrigger();
    QCOMPARE(settings->isFullscreen(), true);
    QVERIFY(reported.isEmpty());
}

void tst_SettingsBinding::airAppConfigRoad()
{
    // No storage is set here, so the values come from the map. preserve_aspect_ratio is the
    // opposite of stretch: true reads as isStretch() false, and setting stretch to true writes
    // false.
    LauncherParams params({{QStringLiteral("airAppConfig"), QVariantMap{{QStringLiteral("preserve_aspect_ratio"), true},
                                                                        {QStringLiteral("game_sound"), false}}}});
    GameSettingsBinding binding(&params, nullptr, &m_sound);
    GameConfig *settings = binding.create(nullptr);
    QCOMPARE(settings->isStretch(), false);
    QCOMPARE(settings->isSound(), false);
    settings->setIsStretch(true);
    // toMap() returns a copy, so the map must be fetched again to see the change.
    QCOMPARE(
        params.value(QStringLiteral("airAppConfig")).toMap().value(QStringLiteral("preserve_aspect_ratio")).toBool(),
        false);
    // A key without a counterpart in airAppConfig is not added to it.
    settings->setProperty(QStringLiteral("speed"), 3);
    QVERIFY(!params.value(QStringLiteral("airAppConfig")).toMap().contains(QLatin1String("speed")));
}

void tst_SettingsBinding::localeChain_data()
{
    QTest::addColumn<QString>("localeId");
    QTest::addColumn<QString>("first");
    // The letter case is put right: "ru_ru" becomes "ru_RU".
    QTest::newRow("ru_ru") << "ru_ru" << "ru_RU";
    QTest::newRow("en_US") << "en_US" << "en_US";
    // A locale that is not accepted gives way to es_ES, the one set on the profile.
    QTest::newRow("other") << "de_DE" << "es_ES";
}

void tst_SettingsBinding::localeChain()
{
    QFETCH(QString, localeId);
    QFETCH(QString, first);
    CasinoAppConfig profile;
    profile.setLocale(QStringLiteral("es_ES"));
    QStringList chain;
    GameSettingsBinding binding(nullptr, nullptr, &m_sound);
    GameSettingsBinding::Hooks hooks;
    // Each call replaces the list, so chain holds the latest one.
    hooks.localeChain = [&](const QStringList &c) { chain = c; };
    binding.setHooks(hooks);
    GameConfig *settings = binding.create(&profile);
    // create() has already called the hook; with no locale chosen yet, the profile's fills both
    // places.
    QCOMPARE(chain, (QStringList{QStringLiteral("es_ES"), QStringLiteral("es_ES")}));
    settings->setLocale(localeId);
    // A chosen locale replaces the first place, and the profile's stays behind it as the fallback.
    QCOMPARE(chain, (QStringList{first, QStringLiteral("es_ES")}));
}

QTEST_MAIN(tst_SettingsBinding)
#include "tst_settingsbinding.moc"
