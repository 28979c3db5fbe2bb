/*
 * Checks GameConfig, a bag of settings with typed accessors that raises an event when a value
 * really changes. setProperty() compares the old and new value with LooseValues::looseEquals(), so
 * the comparison rules tested first decide what counts as a change. The bag is a QQmlPropertyMap
 * that can be written directly without an event, swapped by joinWith(), or deleted by its owner
 * while the config lives on. ChangeLog is attached after the starting values are in place, so it
 * records just what the test itself does.
 */
#include "lobby/GameConfig.h"
#include "lobby/PropertyChangedEvent.h"
#include "resources/LooseValues.h"

#include <QQmlEngine>
#include <QtTest>

#include <cmath>

namespace {
// Records the keys of every "propertyChanged" a config raises.
struct ChangeLog
{
    // The listener captures this and is not removed here, so the log must stay where it is and
    // live as long as the config may still raise changes.
    explicit ChangeLog(GameConfig &config)
    {
        config.addEventListener(PropertyChangedEvent::PROPERTY_CHANGED, [this](Event &e) {
            keys << static_cast<PropertyChangedEvent &>(e).propertyName();
        });
    }
    QStringList keys;
};
} // namespace

class TestGameConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void looseComparison_data();
    void looseComparison();
    void setPropertyRaisesOnlyOnChange_data();
    void setPropertyRaisesOnlyOnChange();
    void accessorsReadStoredTexts_data();
    void accessorsReadStoredTexts();
    void emptyConfig();
    void defaultsAndJoin();
    void directWritesRaiseNothing();
    void joinedBagDeletedByItsOwner();
    void gameWritesThroughQml();
};

void TestGameConfig::looseComparison_data()
{
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("b");
    QTest::addColumn<bool>("equal");
    auto row = [](const char *name, const QVariant &a, const QVariant &b, bool equal) {
        QTest::newRow(name) << a << b << equal;
    };
    row("absent and null", QVariant(), QVariant::fromValue(nullptr), true);
    row("absent and false", QVariant(), false, false);
    row("same text", QStringLiteral("a"), QStringLiteral("a"), true);
    // Two texts are compared as they are; a number comes into it when one side is a number or a
    // bool.
    row("texts are not read as numbers", QStringLiteral("1.0"), QStringLiteral("1"), false);
    // The bool becomes 1 and the text "true" is no number, so they differ. This is why a typed
    // true replaces a stored "true".
    row("true and text true", true, QStringLiteral("true"), false);
    row("true and text 1", true, QStringLiteral("1"), true);
    row("false and text 0", false, QStringLiteral("0"), true);
    row("false and empty text", false, QString(QLatin1String("")), true);
    row("false and blank text", false, QStringLiteral("  "), true);
    row("true and 1", true, 1, true);
    // A bool stands for exactly 0 or 1, so 2 does not equal true even though it is not zero.
    row("true and 2", true, 2, false);
    row("number and decimal text", 0.5, QStringLiteral(" 0.5 "), true);
    row("number and exponent text", 1000, QStringLiteral("1e3"), true);
    row("number and hex text", 255, QStringLiteral("0xff"), true);
    // A word reads as NaN, not as 0, and so equals no number.
    row("number and word", 0, QStringLiteral("loud"), false);
    row("NaN equals nothing", std::nan(""), std::nan(""), false);
    row("int and double", 1, 1.0, true);
    // Objects are compared by identity, so two maps with the same content still count as
    // different.
    row("maps are not the same object", QVariantMap{{QStringLiteral("a"), 1}}, QVariantMap{{QStringLiteral("a"), 1}},
        false);
}

void TestGameConfig::looseComparison()
{
    QFETCH(QVariant, a);
    QFETCH(QVariant, b);
    QFETCH(bool, equal);
    QCOMPARE(LooseValues::looseEquals(a, b), equal);
    // The order of the operands must not matter.
    QCOMPARE(LooseValues::looseEquals(b, a), equal);
}

void TestGameConfig::setPropertyRaisesOnlyOnChange_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("written");
    QTest::addColumn<bool>("raises");
    // The value looks the same but is loosely different, so the bool is stored and the event
    // raised.
    QTest::newRow("true over text true") << QVariant(QStringLiteral("true")) << QVariant(true) << true;
    QTest::newRow("true over text 1") << QVariant(QStringLiteral("1")) << QVariant(true) << false;
    QTest::newRow("false over text 0") << QVariant(QStringLiteral("0")) << QVariant(false) << false;
    QTest::newRow("false over absent") << QVariant() << QVariant(false) << true;
    // "0.35" and 0.35 are loosely equal, so the text stays in the bag and no event is raised.
    QTest::newRow("volume over its text") << QVariant(QStringLiteral("0.35")) << QVariant(0.35) << false;
}

void TestGameConfig::setPropertyRaisesOnlyOnChange()
{
    QFETCH(QVariant, stored);
    QFETCH(QVariant, written);
    QFETCH(bool, raises);
    GameConfig config;
    // An invalid stored value means that the key is left out of the bag, not that it holds an
    // empty entry.
    if (stored.isValid())
        config.properties()->insert(QStringLiteral("k"), stored);
    ChangeLog log(config);
    config.setProperty(QStringLiteral("k"), written);
    QCOMPARE(log.keys.size(), raises ? 1 : 0);
    // An equal value changes nothing: the stored text stays.
    QCOMPARE(config.getProperty(QStringLiteral("k")), raises ? written : stored);
}

void TestGameConfig::accessorsReadStoredTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("read");
    // Text needs care when read as a bool: "false" is false, while other words such as "yes" or
    // "on" are true.
    QTest::newRow("credits text false") << GameConfig::CreditsDisplayKey << QVariant(QStringLiteral("false")) << QVariant(false);
    QTest::newRow("credits text yes") << GameConfig::CreditsDisplayKey << QVariant(QStringLiteral("yes")) << QVariant(true);
    QTest::newRow("fullscreen text other") << GameConfig::FullscreenKey << QVariant(QStringLiteral("on")) << QVariant(true);
    QTest::newRow("sound number 0") << GameConfig::SoundKey << QVariant(0) << QVariant(false);
    // An object counts as true whatever it contains.
    QTest::newRow("menu object") << GameConfig::MenuKey << QVariant(QVariantMap{{QStringLiteral("x"), 1}})
                                 << QVariant(true);
    QTest::newRow("volume text") << GameConfig::VolumeKey << QVariant(QStringLiteral("0.35")) << QVariant(0.35);
    // The number at the start is used and the rest ignored: "0.5 loud" gives 0.5. Text without a
    // leading number gives NaN, as emptyConfig() shows.
    QTest::newRow("volume leading number") << GameConfig::VolumeKey << QVariant(QStringLiteral("0.5 loud")) << QVariant(0.5);
    QTest::newRow("locale unchanged") << GameConfig::LocaleKey << QVariant(QStringLiteral("de_DE")) << QVariant(QStringLiteral("de_DE"));
}

void TestGameConfig::accessorsReadStoredTexts()
{
    QFETCH(QString, key);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, read);
    GameConfig config;
    config.properties()->insert(key, stored);
    // Reads through the meta-object by name, as QML would. A key not listed falls through to
    // "locale", so a row with a new key needs a branch here.
    const QVariant value = config.QObject::property(
        key == GameConfig::CreditsDisplayKey ? "creditsDisplayMode"
        : key == GameConfig::FullscreenKey   ? "isFullscreen"
        : key == GameConfig::SoundKey        ? "isSound"
        : key == GameConfig::MenuKey         ? "isMenu"
        : key == GameConfig::VolumeKey       ? "masterSoundVolume"
                                             : "locale");
    QCOMPARE(value, read);
}

void TestGameConfig::emptyConfig()
{
    GameConfig config;
    QVERIFY(!config.isFullscreen());
    // A missing volume means full volume, while the switches read as false.
    QCOMPARE(config.masterSoundVolume(), 1.0);
    QVERIFY(!config.defaultValues().isValid());
    QVERIFY(config.properties()->keys().isEmpty());

    config.properties()->insert(GameConfig::VolumeKey, QStringLiteral("loud"));
    // The accessor passes NaN on instead of choosing a volume; its callers have to handle it.
    QVERIFY(std::isnan(config.masterSoundVolume()));

    // Accessors store typed values and raise once per change.
    ChangeLog log(config);
    config.setIsMenu(true);
    config.setIsMenu(true);
    // With false as the third argument the value is stored but no event is raised, so the log
    // below holds just the menu key.
    config.setProperty(GameConfig::FullscreenKey, true, false);
    QCOMPARE(log.keys, QStringList{GameConfig::MenuKey});
    QCOMPARE(config.getProperty(GameConfig::MenuKey).metaType().id(), QMetaType::Bool);
    QVERIFY(config.isFullscreen());
}

void TestGameConfig::defaultsAndJoin()
{
    auto *defaults = new QQmlPropertyMap;
    defaults->insert(GameConfig::FullscreenKey, false);
    defaults->insert(GameConfig::VolumeKey, 0.8);
    GameConfig config(defaults);
    QCOMPARE(config.properties(), defaults); // the bag is the defaults object itself
    // The QVariant holds the pointer to the same object, not a copy of its values.
    QCOMPARE(config.defaultValues().value<QObject *>(), defaults);

    ChangeLog log(config);
    auto *stored = new QQmlPropertyMap;
    stored->insert(GameConfig::FullscreenKey, true);
    stored->insert(QStringLiteral("gameOwn"), 5);
    // The joined object becomes the bag. The current values are written over it, so fullscreen
    // goes from true to false, while gameOwn, which the config did not have, stays.
    config.joinWith(stored);
    QCOMPARE(config.properties(), stored);
    QVERIFY(!config.isFullscreen()); // current values win over the joined object
    QCOMPARE(config.getProperty(QStringLiteral("gameOwn")).toInt(), 5);
    // Joining is silent, even where it changes values in the joined object.
    QVERIFY(log.keys.isEmpty());

    // From now on the defaults object is apart from the settings.
    config.setMasterSoundVolume(0.2);
    // The bag is now the joined object, so a new volume no longer reaches the defaults.
    QCOMPARE(defaults->value(GameConfig::VolumeKey).toDouble(), 0.8);
    QCOMPARE(config.defaultValues().value<QObject *>(), defaults);

    // The cast picks the pointer overload; joining null leaves the settings as they are.
    config.joinWith(static_cast<QQmlPropertyMap *>(nullptr));
    QCOMPARE(config.masterSoundVolume(), 0.2);
}

void TestGameConfig::joinedBagDeletedByItsOwner()
{
    GameConfig config(QVariantMap{{GameConfig::VolumeKey, 0.5}});
    {
        // The inner scope deletes the owner, and with it the joined bag, while the config is still
        // alive.
        QObject owner;
        auto *theirs = new QQmlPropertyMap(&owner);
        theirs->insert(QStringLiteral("gameOwn"), 5);
        config.joinWith(theirs);
        QCOMPARE(config.properties(), theirs);
        QCOMPARE(theirs->parent(), &owner); // not taken from its owner
        // The config's own 0.5 was carried into the joined bag, so it is lost with that bag and
        // the volume below falls back to 1.0.
        QCOMPARE(config.masterSoundVolume(), 0.5);
    }
    // Every accessor still works; what the deleted object held is gone.
    QCOMPARE(config.masterSoundVolume(), 1.0);
    QVERIFY(!config.getProperty(QStringLiteral("gameOwn")).isValid());
    ChangeLog log(config);
    // Writing after the loss must work on a fresh bag and still announce the change.
    config.setIsSound(true);
    QVERIFY(config.isSound());
    QCOMPARE(log.keys, QStringList{GameConfig::SoundKey});
    QVERIFY(config.properties());
    config.joinWith(QVariantMap{{QStringLiteral("later"), 1}});
    QVERIFY(config.isSound());
}

void TestGameConfig::directWritesRaiseNothing()
{
    GameConfig config;
    ChangeLog log(config);
    config.properties()->insert(GameConfig::MenuKey, true);
    QVERIFY(config.isMenu());
    QVERIFY(log.keys.isEmpty());
    // Raises the event without touching a value, so code that wrote to the bag directly can
    // announce the change itself.
    config.dispatchPropertyChangedEvent(GameConfig::FullscreenKey);
    QCOMPARE(log.keys, QStringList{GameConfig::FullscreenKey});
}

void TestGameConfig::gameWritesThroughQml()
{
    // The game reads and writes the same bag as a plain object; only
    // setProperty and the accessors announce a change.
    GameConfig config;
    ChangeLog log(config);
    QQmlEngine engine;
    // The config lives on the stack. Without this, the engine would take ownership of an object
    // that has no parent, and its garbage collector could delete it.
    QQmlEngine::setObjectOwnership(&config, QQmlEngine::CppOwnership);
    engine.globalObject().setProperty(QStringLiteral("config"), engine.newQObject(&config));
    // evaluate() returns the value of the last expression, here config.isStretch.
    const QJSValue result = engine.evaluate(QStringLiteral(
        "config.properties.stretchOnOff = true;"
        "config.setProperty('isKeypanel', 1);"
        "config.isMenu = true;"
        "config.isStretch"));
    QVERIFY2(!result.isError(), qPrintable(result.toString()));
    QVERIFY(result.toBool());
    QVERIFY(config.isStretch());
    // The script stored the number 1, which the accessor reads as true.
    QVERIFY(config.isKeypanel());
    QVERIFY(config.isMenu());
    // The direct write to stretchOnOff is missing from the log; the other two appear in the order
    // they were made.
    QCOMPARE(log.keys, (QStringList{GameConfig::KeypanelKey, GameConfig::MenuKey}));
}

QTEST_GUILESS_MAIN(TestGameConfig)
#include "tst_gameconfig.moc"
