/*
 * Checks the casino profile, a set of typed settings read from an XML document over HTTP. An
 * independent table of keys, kinds and defaults drives many of the tests: a profile is filled from
 * a small document, then read both by key name and through the Qt property. The later tests load
 * from a local HTTP server or hand over a bad address or document. They rest on one rule: a
 * profile is taken whole or not at all, so after a refused load each setting still reads its
 * default. Outcomes arrive as events, so listeners are attached before the load starts.
 */
#include "config/CasinoAppConfig.h"
#include "support/TestHttpServer.h"
#include "utils/ErrorEvent.h"

#include <QJSEngine>
#include <QMetaProperty>
#include <QtTest>

// createConfigXml is protected: a subclass opens it for the tests.
class OpenProfile : public CasinoAppConfig
{
public:
    using CasinoAppConfig::CasinoAppConfig;
    using CasinoAppConfig::createConfigXml;
    // Wraps the entries in a minimal document. Both arguments go in as raw XML, so values have to
    // be escaped beforehand, as entry does; extra lands beside params, directly under the root.
    void use(const QString &params, const QString &extra = QString())
    {
        createConfigXml(QStringLiteral("<config><params>") + params + QStringLiteral("</params>") + extra
                        + QStringLiteral("</config>"));
    }
};

namespace {
// "complete", or "ioError: <text>", as the profile raises them.
void recordOutcomes(CasinoAppConfig &profile, QStringList &raised)
{
    // The list is held by reference and must stay alive as long as the profile can raise events.
    for (const QString &type : {utils::Config::Complete, ErrorEvent::IoError})
        profile.addEventListener(type, [&raised](Event &e) {
            // Errors are told from plain events by their class, and their text is kept so that
            // tests can check the reason.
            auto *error = qobject_cast<ErrorEvent *>(&e);
            raised << (error ? e.type() + QStringLiteral(": ") + error->text() : e.type());
        });
}

QString entry(const QString &id, const QString &value)
{
    // Escaping lets values hold quotes and angle brackets. Both arguments are put in by one call,
    // so a percent sign followed by a digit inside the value is left alone.
    return QStringLiteral("<param id=\"%1\">%2</param>").arg(id, value.toHtmlEscaped());
}

// The profile's keys as the profile's documentation lists them, written out
// here independently of the table the code reads (config/ProfileKeys.h).
enum class Kind { Text, Settable, Lower, Choice, Bool, Int, Unsigned, Colour, Skin, Object };

// One key as the tests expect it. The kind decides which sample value is written for it and how
// that must read back.
struct Expected
{
    const char *name;
    Kind kind;
    // Skins and game defaults have none and read as an invalid value when absent.
    QVariant defaultValue; // invalid: none
    // The allowed words, filled for Choice keys; the default stands first and sampleFor relies on
    // the last being another one.
    QStringList valueSet = {};
};

const QList<Expected> &expectedKeys()
{
    // Built on the first call and kept, so references into it stay good for the whole run.
    static const QList<Expected> keys = {
        {"useAsyncRemoting", Kind::Bool, false},
        {"useAsyncDecrypt", Kind::Bool, false},
        {"flexFrontendCacheVer", Kind::Text, QStringLiteral("")},
        {"gameCacheVer", Kind::Text, QStringLiteral("")},
        {"launchGameOnReadyComplete", Kind::Lower, QStringLiteral("default")},
        {"checkServiceUrl", Kind::Text, QStringLiteral("")},
        {"gameLoadFinishedSoundUrl", Kind::Settable, QStringLiteral("")},
        {"gameLaunchedSoundUrl", Kind::Settable, QStringLiteral("")},
        {"odoPattern", Kind::Text, QStringLiteral("xxx xxx xxx.xx")},
        {"odoChromeColor", Kind::Colour, 0x9A1583u},
        {"odoTextColor", Kind::Colour, 0xFFFF7Du},
        {"odoIsRotatingMode", Kind::Bool, true},
        {"odoNonSignificantZerosNum", Kind::Int, 1},
        {"odoRefreshInterval", Kind::Int, 25},
        {"odoIsAnimated", Kind::Bool, true},
        {"odoContentBackgroundAlpha", Kind::Unsigned, 100u},
        {"odoStripImageUrl", Kind::Settable, QStringLiteral("")},
        {"jackpotRotateInterval", Kind::Unsigned, 5u},
        {"jackpotWinClip", Kind::Text, QStringLiteral("assets/jackpot-win.swf")},
        {"jackpotNameTextColor", Kind::Colour, 0xFFFF7Du},
        {"jackpotNameStrokeColor", Kind::Colour, 0u},
        {"useJackpotNameStroke", Kind::Bool, false},
        {"useJackpotNameStdDecoration", Kind::Bool, true},
        {"jackpotPanelBorderColor", Kind::Colour, 0xB43996u},
        {"jackpotPanelBgColor1", Kind::Colour, 0x640955u},
        {"jackpotPanelBgColor2", Kind::Colour, 0x510543u},
        {"jackpotPanelBgColor3", Kind::Colour, 0x3E0232u},
        {"jackpotPanelAlpha", Kind::Unsigned, 100u},
        {"promoMessage", Kind::Text, QStringLiteral("")},
        {"gameOverMessage", Kind::Text, QStringLiteral("Game Over")},
        {"menuBarApp", Kind::Text, QStringLiteral("menu-bar.swf")},
        {"showCurrency", Kind::Bool, true},
        {"urgentMessageDuration", Kind::Unsigned, 10u},
        {"fillMessageShowInterval", Kind::Unsigned, 5u},
        {"fillMessageHideInterval", Kind::Unsigned, 10u},
        {"displayTickets", Kind::Bool, false},
        {"preloadingClipUrl", Kind::Text, QStringLiteral("assets/preloading-clip.swf")},
        {"backgroundClipUrl", Kind::Text, QStringLiteral("assets/background-clip.swf")},
        {"startNormalButtonVisible", Kind::Bool, true},
        {"startFullscreenButtonVisible", Kind::Bool, true},
        {"startNormalButtonLabel", Kind::Text, QStringLiteral("START_NORMAL_LABEL")},
        {"startFullscreenButtonLabel", Kind::Text, QStringLiteral("START_FULLSCREEN_LABEL")},
        {"startNormalButtonSkin", Kind::Skin, QVariant()},
        {"startFullscreenButtonSkin", Kind::Skin, QVariant()},
        {"controlPanelStyle",
         Kind::Choice,
         QStringLiteral("gc-style"),
         {QStringLiteral("gc-style"), QStringLiteral("e-style"), QStringLiteral("ex-style")}},
        {"extraFonts", Kind::Settable, QStringLiteral("")},
        {"barState",
         Kind::Choice,
         QStringLiteral("on"),
         {QStringLiteral("on"), QStringLiteral("on-if-jackpot"), QStringLiteral("off")}},
        {"barOverlay", Kind::Bool, false},
        {"barAccountButtonVisible", Kind::Bool, true},
        {"barMenuButtonVisible", Kind::Bool, true},
        {"barBackgroundImageUrl", Kind::Settable, QStringLiteral("")},
        {"barJackpotNameFontFamily", Kind::Text, QStringLiteral("")},
        {"barJackpotNameFontWeight", Kind::Text, QStringLiteral("")},
        {"progressBarChromeColor", Kind::Colour, 0xA2EF47u},
        {"progressBarHeadColor", Kind::Colour, 0xFC1630u},
        {"progressBarBackgroundImageUrl", Kind::Settable, QStringLiteral("")},
        {"progressBarMarginLeft", Kind::Int, 0},
        {"progressBarMarginRight", Kind::Int, 0},
        {"progressBarTrackUrl", Kind::Text, QStringLiteral("assets/track.swf")},
        {"progressBarTailUrl", Kind::Text, QStringLiteral("assets/tail.swf")},
        {"progressBarHeadUrl", Kind::Text, QStringLiteral("assets/head.swf")},
        {"sessionTimeout", Kind::Int, -1},
        {"sessionCountdownInterval", Kind::Int, 60},
        {"realtyCheckInterval", Kind::Int, -1},
        {"displayClock", Kind::Text, QStringLiteral("off")},
        {"gameDefaultValues", Kind::Object, QVariant()},
    };
    return keys;
}

// The reference points into the static table. An unknown name is a mistake in the test itself and
// ends the run, which is why no return follows.
const Expected &expectedKey(const QString &name)
{
    for (const Expected &key : expectedKeys()) {
        if (name == QLatin1String(key.name))
            return key;
    }
    qFatal("no expected key %s", qPrintable(name));
}

// A value to write for the key and what it must read as.
QPair<QString, QVariant> sampleFor(const Expected &key)
{
    switch (key.kind) {
    case Kind::Bool:
        // Picks the opposite of the default, so that a profile which ignores the entry cannot
        // pass. The capitals in YES check that case does not matter.
        return {key.defaultValue.toBool() ? QStringLiteral("no") : QStringLiteral("YES"), !key.defaultValue.toBool()};
    // The leading number counts and the trailing letters are dropped.
    case Kind::Int: return {QStringLiteral("-5px"), -5};
    // -1 wraps around to 2^32 - 1 = 4294967295; it is neither refused nor set to 0.
    case Kind::Unsigned: return {QStringLiteral("-1"), 4294967295u};
    case Kind::Colour: return {QStringLiteral("0xA2EF47"), 0xA2EF47u};
    case Kind::Lower: return {QStringLiteral("TRUE"), QStringLiteral("true")};
    case Kind::Choice:
        // The last allowed word differs from the default in both sets: ex-style against gc-style,
        // off against on.
        return {key.valueSet.last(), key.valueSet.last()};
    case Kind::Skin:
    case Kind::Object:
        // Single quotes stand in for the double quotes of JSON, which are awkward inside XML
        // attributes and text.
        return {QStringLiteral("{'idle':'a.png','n':2}"),
                QVariantMap{{QStringLiteral("idle"), QStringLiteral("a.png")}, {QStringLiteral("n"), 2}}};
    // The blanks around the value check that text is trimmed.
    default: return {QStringLiteral(" some/value.swf "), QStringLiteral("some/value.swf")};
    }
}
} // namespace

// The tests up to scriptsReadKeysByName mostly feed documents straight in; the rest are about
// loading and about documents that must be refused.
class tst_CasinoAppConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyKeyIsAPropertyNamedAsTheKey();
    void defaults_data();
    void defaults();
    void writtenValuesReadByKind_data();
    void writtenValuesReadByKind();
    void malformedValues_data();
    void malformedValues();
    void valueSetsFallBackToTheirDefault_data();
    void valueSetsFallBackToTheirDefault();
    void launchOnCompleteTests_data();
    void launchOnCompleteTests();
    void defaultButton_data();
    void defaultButton();
    void skinsAreKeptGameDefaultsAreNot();
    void settableKeysAreSeenAtOnce();
    void gameXmlOverridesAreTheRootsElements();
    void classWideTests();
    void scriptsReadKeysByName();
    void loadsFromTheServer();
    void failedLoadKeepsEveryDefault();
    void constructorFailureShowsOnlyInIsError();
    void profileIsReadOverHttpOnly_data();
    void profileIsReadOverHttpOnly();
    void profileOverItsCapIsRefusedAsItArrives_data();
    void profileOverItsCapIsRefusedAsItArrives();
    void deeplyNestedProfileIsRefusedUnbuilt();
    void profileRedirectStaysInItsOrigin_data();
    void profileRedirectStaysInItsOrigin();
};

void tst_CasinoAppConfig::everyKeyIsAPropertyNamedAsTheKey()
{
    // The properties are looked up in the class description, so no profile has to be made.
    const QMetaObject *meta = &CasinoAppConfig::staticMetaObject;
    // Every param key, in declaration order; defaultButton, gameXmlOverride
    // and locale are derived or inherited.
    QStringList names;
    for (const ProfileKey &key : CasinoAppConfig::keys())
        names << key.name;
    QStringList expected;
    for (const Expected &key : expectedKeys())
        expected << QString::fromLatin1(key.name);
    // Names and order must both match, so a key added, dropped or moved in the code fails here
    // until the expected table follows.
    QCOMPARE(names, expected);
    QSet<QString> seen;
    for (const ProfileKey &key : CasinoAppConfig::keys()) {
        // A key entered twice would hide one of its two definitions.
        QVERIFY2(!seen.contains(key.name), qPrintable(key.name));
        seen.insert(key.name);
        const int index = meta->indexOfProperty(key.name.toLatin1());
        QVERIFY2(index >= 0, qPrintable(key.name));
        QVERIFY(!meta->property(index).isWritable()); // read-only for the modules
        // Without a notify signal a QML binding on the property would not update after a load.
        QVERIFY(meta->property(index).hasNotifySignal());
    }
    // These are not in the key table, so the loop above does not cover them.
    for (const char *derived : {"defaultButton", "isLauncheOnCompleteDefault", "isLauncheOnCompleteTrue",
                                "isLauncheOnCompleteFalse", "locale"})
        QVERIFY2(meta->indexOfProperty(derived) >= 0, derived);
}

void tst_CasinoAppConfig::defaults_data()
{
    QTest::addColumn<QString>("name");
    for (const Expected &key : expectedKeys())
        QTest::newRow(key.name) << QString::fromLatin1(key.name);
}

void tst_CasinoAppConfig::defaults()
{
    QFETCH(QString, name);
    OpenProfile profile;
    // The params element is there but holds no entries, so each key has to fall back to its
    // default.
    profile.use(QStringLiteral(""));
    const QVariant expected = expectedKey(name).defaultValue;
    QCOMPARE(profile.value(name), expected);
    // The property the menu-bar module reads gives the same.
    const QVariant property = profile.property(name.toLatin1());
    // For a key without a default the property may give an invalid or a null value; both mean
    // none.
    if (expected.isValid())
        QCOMPARE(property, expected);
    else
        QVERIFY(!property.isValid() || property.isNull());
}

void tst_CasinoAppConfig::writtenValuesReadByKind_data()
{
    // Reuses the rows of defaults, one per key, so a key added to the table is covered by both
    // tests.
    defaults_data();
}

void tst_CasinoAppConfig::writtenValuesReadByKind()
{
    QFETCH(QString, name);
    // The sample differs from the default for each kind, so a match shows that the entry was
    // really read.
    const auto [text, expected] = sampleFor(expectedKey(name));
    OpenProfile profile;
    profile.use(entry(name, text));
    QCOMPARE(profile.value(name), expected);
    QCOMPARE(profile.property(name.toLatin1()), expected);
}

// Values that do not fit their kind. Nothing here is an error: the load goes through and the key
// reads as something fixed, which may differ from its default.
void tst_CasinoAppConfig::malformedValues_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");
    // An entry that is present but has no digits reads as 0; the default 60 is for an absent or
    // empty one.
    QTest::newRow("countdown no digits is 0, not 60") << "sessionCountdownInterval" << "abc" << QVariant(0);
    QTest::newRow("negative margin") << "progressBarMarginLeft" << "-5" << QVariant(-5);
    QTest::newRow("unsigned wraps") << "odoContentBackgroundAlpha" << "-1" << QVariant(4294967295u);
    // The hash is not a hex prefix here. Reading stops at it, which leaves 0, and 0 is black.
    QTest::newRow("hash colour is black") << "progressBarChromeColor" << "#A2EF47" << QVariant(0u);
    QTest::newRow("decimal colour") << "odoTextColor" << "255" << QVariant(255u);
    // displayTickets is false by default, so the true must come from the odd word itself.
    QTest::newRow("odd boolean is true") << "displayTickets" << "maybe" << QVariant(true);
    // The apostrophe in the file name ends the quoted text too early, the JSON no longer parses,
    // and the key reads as none.
    QTest::newRow("json with apostrophe fails") << "startNormalButtonSkin" << "{'idle':'it's.png'}" << QVariant();
    QTest::newRow("not json") << "gameDefaultValues" << "{volume:1" << QVariant();
    // An empty entry counts as absent, unlike one with unreadable text.
    QTest::newRow("empty entry is default") << "menuBarApp"
                                            << "" << QVariant(QStringLiteral("menu-bar.swf"));
    QTest::newRow("sessionTimeout infinite") << "sessionTimeout" << "-1" << QVariant(-1);
}

void tst_CasinoAppConfig::malformedValues()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QVariant, value);
    OpenProfile profile;
    profile.use(entry(name, text));
    QCOMPARE(profile.value(name), value);
}

// Choice keys take their allowed words exactly as written and turn anything else into the default.
void tst_CasinoAppConfig::valueSetsFallBackToTheirDefault_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    // The rows are made from the expected table, so a new Choice key is tested without further
    // work here.
    for (const Expected &key : expectedKeys()) {
        if (key.kind != Kind::Choice)
            continue;
        const QString name = QString::fromLatin1(key.name);
        const QString fallback = key.defaultValue.toString();
        for (const QString &allowed : key.valueSet)
            QTest::addRow("%s %s", key.name, qPrintable(allowed)) << name << allowed << allowed;
        // Case counts: OFF is not off, so barState falls back to on.
        QTest::addRow("%s upper case", key.name) << name << key.valueSet.last().toUpper() << fallback;
        QTest::addRow("%s unknown", key.name) << name << "sideways" << fallback;
    }
    // displayClock is not validated.
    QTest::newRow("displayClock kept") << "displayClock" << "sideways" << "sideways";
}

void tst_CasinoAppConfig::valueSetsFallBackToTheirDefault()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, value);
    OpenProfile profile;
    profile.use(entry(name, text));
    QCOMPARE(profile.value(name).toString(), value);
}

void tst_CasinoAppConfig::launchOnCompleteTests_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<bool>("isTrue");
    QTest::addColumn<bool>("isFalse");
    // The null text means that no entry is written at all; the test turns it into an empty params
    // element.
    QTest::newRow("absent") << QString() << true << false << false;
    QTest::newRow("TRUE lower-cased") << "TRUE" << false << true << false;
    QTest::newRow("False") << "False" << false << false << true;
    // A word that is none of the three makes all three tests false, so callers cannot take "not
    // true" to mean false.
    QTest::newRow("maybe") << "maybe" << false << false << false;
}

void tst_CasinoAppConfig::launchOnCompleteTests()
{
    QFETCH(QString, text);
    OpenProfile profile;
    profile.use(text.isNull() ? QString() : entry(QStringLiteral("launchGameOnReadyComplete"), text));
    QFETCH(bool, isDefault);
    QFETCH(bool, isTrue);
    QFETCH(bool, isFalse);
    QCOMPARE(profile.isLauncheOnCompleteDefault(), isDefault);
    QCOMPARE(profile.isLauncheOnCompleteTrue(), isTrue);
    QCOMPARE(profile.isLauncheOnCompleteFalse(), isFalse);
}

// The two visibility flags decide first. The entry counts only when both buttons are shown.
void tst_CasinoAppConfig::defaultButton_data()
{
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("fullscreen");
    QTest::addColumn<QString>("key"); // the "defaultButton" entry
    QTest::addColumn<QString>("button");
    QTest::newRow("both, no key") << "true" << "true" << QString() << "normal";
    // With both shown the entry is passed on unchecked, even if it names neither button.
    QTest::newRow("both, key as it is") << "true" << "true" << "whatever" << "whatever";
    // The entry names the hidden button and is overruled by the one that is visible.
    QTest::newRow("only normal") << "true" << "false" << "full-screen" << "normal";
    QTest::newRow("only fullscreen") << "false" << "true" << "normal" << "full-screen";
    // With no button to choose the answer is an empty text.
    QTest::newRow("neither") << "false" << "false" << "normal" << "";
}

void tst_CasinoAppConfig::defaultButton()
{
    QFETCH(QString, normal);
    QFETCH(QString, fullscreen);
    QFETCH(QString, key);
    QFETCH(QString, button);
    OpenProfile profile;
    // A null key leaves the entry out, which is the case with no key in the table.
    profile.use(entry(QStringLiteral("startNormalButtonVisible"), normal)
                + entry(QStringLiteral("startFullscreenButtonVisible"), fullscreen)
                + (key.isNull() ? QString() : entry(QStringLiteral("defaultButton"), key)));
    QCOMPARE(profile.defaultButton(), button);
}

void tst_CasinoAppConfig::skinsAreKeptGameDefaultsAreNot()
{
    OpenProfile profile;
    profile.use(entry(QStringLiteral("startNormalButtonSkin"), QStringLiteral("{'idle':'a.png','over':'b.png'}"))
                + entry(QStringLiteral("gameDefaultValues"), QStringLiteral("{'volume':0.5}")));
    // A pointer to the map kept inside the profile, not a copy, so a caller can change a skin in
    // place.
    QVariantMap *skin = profile.skinObject(QStringLiteral("startNormalButtonSkin"));
    QVERIFY(skin);
    QCOMPARE(skin->value(QStringLiteral("over")), QVariant(QStringLiteral("b.png")));
    // Rewritten in place, as the game container does with its paths.
    (*skin)[QStringLiteral("idle")] = QStringLiteral("https://srv/a.png");
    // The property reads the same map and shows the changed path.
    QCOMPARE(profile.startNormalButtonSkin().toMap().value(QStringLiteral("idle")),
             QVariant(QStringLiteral("https://srv/a.png")));
    // The same address again: a skin is parsed once and then kept, otherwise the rewritten path
    // would be lost on the next read.
    QCOMPARE(profile.skinObject(QStringLiteral("startNormalButtonSkin")), skin);

    // A skin that read as none parses again once the key is set.
    QVERIFY(!profile.skinObject(QStringLiteral("startFullscreenButtonSkin")));
    // The failed read just before must not be remembered as the answer, or the new text would
    // never be seen.
    profile.setAsStr(QStringLiteral("startFullscreenButtonSkin"), QStringLiteral("{'idle':'f.png'}"));
    QCOMPARE(profile.startFullscreenButtonSkin().toMap().value(QStringLiteral("idle")),
             QVariant(QStringLiteral("f.png")));

    // Game defaults have no kept map. The text is parsed on each read, so a changed text shows at
    // once and a change made to a returned map would not last.
    QCOMPARE(profile.gameDefaultValues().toMap().value(QStringLiteral("volume")), QVariant(0.5));
    profile.setAsStr(QStringLiteral("gameDefaultValues"), QStringLiteral("{'volume':1}"));
    QCOMPARE(profile.gameDefaultValues().toMap().value(QStringLiteral("volume")),
             QVariant(1.0)); // parsed on every read
}

void tst_CasinoAppConfig::settableKeysAreSeenAtOnce()
{
    OpenProfile profile;
    profile.use(entry(QStringLiteral("extraFonts"), QStringLiteral("fonts.swf")));
    // Attached after the document is in, so that the signals counted below come from the setters
    // alone.
    QSignalSpy changed(&profile, &utils::Config::parametersChanged);
    profile.setExtraFonts(QStringLiteral("https://srv/fonts.swf"));
    profile.setGameLoadFinishedSoundUrl(QStringLiteral("https://srv/done.mp3"));
    profile.setGameLaunchedSoundUrl(QStringLiteral("https://srv/go.mp3"));
    profile.setOdoStripImageUrl(QStringLiteral("https://srv/odo.png"));
    profile.setBarBackgroundImageUrl(QStringLiteral("https://srv/bar.png"));
    profile.setProgressBarBackgroundImageUrl(QStringLiteral("https://srv/pb.png"));
    QCOMPARE(profile.extraFonts(), QStringLiteral("https://srv/fonts.swf"));
    // Read through the property for once, to show that modules see the set value as well.
    QCOMPARE(profile.property("gameLoadFinishedSoundUrl"), QVariant(QStringLiteral("https://srv/done.mp3")));
    QCOMPARE(profile.gameLaunchedSoundUrl(), QStringLiteral("https://srv/go.mp3"));
    QCOMPARE(profile.odoStripImageUrl(), QStringLiteral("https://srv/odo.png"));
    QCOMPARE(profile.barBackgroundImageUrl(), QStringLiteral("https://srv/bar.png"));
    QCOMPARE(profile.progressBarBackgroundImageUrl(), QStringLiteral("https://srv/pb.png"));
    // Six setters, six signals: each change is announced by itself.
    QCOMPARE(changed.size(), 6);
}

void tst_CasinoAppConfig::gameXmlOverridesAreTheRootsElements()
{
    OpenProfile profile;
    // Two overrides with a foreign element between them: both must be found, in document order,
    // and the other one passed over. The entry a is no known key and does no harm.
    profile.use(entry(QStringLiteral("a"), QStringLiteral("1")),
                QStringLiteral("<gameXmlOverride><loadingClip>x.swf</loadingClip></gameXmlOverride>"
                               "<other/><gameXmlOverride><readyClip>r.swf</readyClip></gameXmlOverride>"));
    const QList<QDomElement> overrides = profile.gameXmlOverride();
    QCOMPARE(overrides.size(), 2);
    QCOMPARE(overrides[0].firstChildElement(QStringLiteral("loadingClip")).text(), QStringLiteral("x.swf"));
    QCOMPARE(overrides[1].firstChildElement(QStringLiteral("readyClip")).text(), QStringLiteral("r.swf"));
    // Before any document is read the list is simply empty.
    OpenProfile empty;
    QVERIFY(empty.gameXmlOverride().isEmpty());
}

void tst_CasinoAppConfig::classWideTests()
{
    // These tests take the word as an argument and need no profile. Case counts, just as it does
    // for the Choice keys.
    QVERIFY(CasinoAppConfig::isGCPanel(QStringLiteral("gc-style"))
            && !CasinoAppConfig::isGCPanel(QStringLiteral("GC-STYLE")));
    QVERIFY(CasinoAppConfig::isTolvanePanel(QStringLiteral("e-style"))
            && CasinoAppConfig::isEXPanel(QStringLiteral("ex-style")));
    QVERIFY(CasinoAppConfig::isBarOn(QStringLiteral("on"))
            && CasinoAppConfig::isBarOnIfJackpot(QStringLiteral("on-if-jackpot")));
    QVERIFY(CasinoAppConfig::isBarOff(QStringLiteral("off")) && !CasinoAppConfig::isBarOff(QStringLiteral("Off")));
    QVERIFY(CasinoAppConfig::isClockOn(QStringLiteral("on"))
            && CasinoAppConfig::isClockOnIfFullscreen(QStringLiteral("on-if-fullscreen")));
    QVERIFY(CasinoAppConfig::isClockOff(QStringLiteral("off")));
    QVERIFY(CasinoAppConfig::isNormalButton(QStringLiteral("normal"))
            && CasinoAppConfig::isFullScreenButton(QStringLiteral("full-screen")));
    // Only -1 is expected to mean no limit here; a timeout of 0 is a real one.
    QVERIFY(CasinoAppConfig::isInfiniteTimeout(-1) && !CasinoAppConfig::isInfiniteTimeout(0));

    // Holds in any order of the tests, since none of them leaves an instance set.
    QVERIFY(!CasinoAppConfig::instance());
    {
        // The inner block ends the profile's life while it is still the instance. Its end has to
        // clear the pointer, since setInstance is given an object it does not own.
        CasinoAppConfig profile;
        CasinoAppConfig::setInstance(&profile);
        QCOMPARE(CasinoAppConfig::instance(), &profile);
    }
    QVERIFY(!CasinoAppConfig::instance()); // never left dangling
}

void tst_CasinoAppConfig::scriptsReadKeysByName()
{
    // The menu-bar module gets the profile itself and reads keys by name.
    OpenProfile profile;
    // All 32 bits are set, which tells an unsigned colour from a signed one: as an int it would
    // reach the script as -1.
    profile.use(entry(QStringLiteral("odoChromeColor"), QStringLiteral("0xFFFFFFFF"))
                + entry(QStringLiteral("startNormalButtonSkin"), QStringLiteral("{'idle':'i.png'}")));
    QJSEngine engine;
    engine.globalObject().setProperty(QStringLiteral("params"), engine.newQObject(&profile));
    // The profile lives on the stack, so the script's garbage collector must not take it over.
    QJSEngine::setObjectOwnership(&profile, QJSEngine::CppOwnership);
    // join writes undefined and null as empty text, so the missing game defaults show as two bars
    // side by side.
    const QJSValue read = engine.evaluate(
        QStringLiteral("[params.odoPattern, params.odoChromeColor, params.odoIsAnimated, params.sessionTimeout,"
                       " params.startNormalButtonSkin.idle, params.gameDefaultValues, params.locale].join('|')"));
    QVERIFY2(!read.isError(), qPrintable(read.toString()));
    QCOMPARE(read.toString(), QStringLiteral("xxx xxx xxx.xx|4294967295|true|-1|i.png||en_US"));
}

void tst_CasinoAppConfig::loadsFromTheServer()
{
    TestHttpServer server;
    // The route must exist before the profile is made, because its constructor starts the load.
    server.route(QStringLiteral("/conf.xml"),
                 TestHttpServer::Reply::ok("<config><params><param id=\"barState\">off</param>"
                                           "<param id=\"sessionTimeout\">900</param></params></config>",
                                           "text/xml"));
    CasinoAppConfig profile(server.url(QStringLiteral("/conf.xml")).toString());
    // Attached after the constructor, yet in time: the answer arrives only once the event loop
    // runs, which happens in the wait below.
    QSignalSpy changed(&profile, &utils::Config::parametersChanged);
    QTRY_VERIFY(profile.isLoaded());
    QCOMPARE(profile.barState(), QStringLiteral("off"));
    QCOMPARE(profile.sessionTimeout(), 900);
    // A key that the served document leaves out still reads its default.
    QCOMPARE(profile.menuBarApp(), QStringLiteral("menu-bar.swf"));
    // One signal for the whole document, not one for each entry.
    QCOMPARE(changed.size(), 1);
}

void tst_CasinoAppConfig::failedLoadKeepsEveryDefault()
{
    TestHttpServer server;
    // The reply itself succeeds, but the document breaks off in the middle of an entry, after the
    // word off.
    server.route(QStringLiteral("/conf.xml"), TestHttpServer::Reply::ok("<config><params><param id=\"barState\">off"));
    CasinoAppConfig profile(server.url(QStringLiteral("/conf.xml")).toString());
    QTRY_VERIFY(profile.isError());
    QVERIFY(!profile.isLoaded());
    // Goes through the whole table, barState included: the part that was readable before the break
    // must not be applied.
    for (const Expected &key : expectedKeys())
        QCOMPARE(profile.value(QString::fromLatin1(key.name)), key.defaultValue);
}

// A bad address fails inside the constructor, before anyone can attach a listener, so a caller has
// to ask isError afterwards. The settings can still be read.
void tst_CasinoAppConfig::constructorFailureShowsOnlyInIsError()
{
    CasinoAppConfig profile(QStringLiteral("not a url"));
    QVERIFY(profile.isError());
    QCOMPARE(profile.gameOverMessage(), QStringLiteral("Game Over"));
}

// Most of these addresses lead to no profile, but the file and data rows would give a valid one
// with barState off, so a scheme let through by mistake shows in the setting.
void tst_CasinoAppConfig::profileIsReadOverHttpOnly_data()
{
    QTest::addColumn<QString>("url"); // "{file}": a local profile that sets barState off
    QTest::newRow("file URL") << "{file}";
    // Schemes do not depend on case, so a check against the small letters alone would miss this
    // one.
    QTest::newRow("file URL, upper case scheme") << "{FILE}";
    QTest::newRow("data URL") << "data:text/xml,<config><params><param id='barState'>off</param></params></config>";
    QTest::newRow("resource") << "qrc:/conf.xml";
    QTest::newRow("ftp") << "ftp://127.0.0.1:1/conf.xml";
    // The scheme is allowed but there is no server to ask, so the address is refused like the
    // others.
    QTest::newRow("http without a host") << "http:///conf.xml";
}

void tst_CasinoAppConfig::profileIsReadOverHttpOnly()
{
    QFETCH(QString, url);
    QTemporaryDir dir;
    // The file is written for each row, though only the two file rows point to it.
    const QString path = dir.filePath(QStringLiteral("conf.xml"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<config><params><param id=\"barState\">off</param></params></config>");
    file.close();
    // The placeholder stands in the table because the path is known only at run time; other
    // addresses pass through unchanged.
    url.replace(QStringLiteral("{file}"), QUrl::fromLocalFile(path).toString());
    url.replace(QStringLiteral("{FILE}"),
                QUrl::fromLocalFile(path).toString().replace(QStringLiteral("file:"), QStringLiteral("FILE:")));

    // Made without an address, so nothing is loaded until the listeners are in place. They must be
    // there first, since the refusal is raised from inside load.
    CasinoAppConfig profile;
    QStringList raised;
    for (const QString &type : {utils::Config::Complete, ErrorEvent::IoError, ErrorEvent::SecurityError})
        profile.addEventListener(type, [&](Event &e) { raised << e.type(); });
    profile.load(url);
    // Refused inside load, before anything is read.
    QCOMPARE(raised, QStringList({QStringLiteral("ioError")}));
    QVERIFY(profile.isError());
    QCOMPARE(profile.barState(), QStringLiteral("on"));
    // Gives a request that had been started anyway the chance to report; a second event or a
    // changed setting would show below.
    QCoreApplication::processEvents();
    QCOMPARE(raised, QStringList({QStringLiteral("ioError")}));
    QCOMPARE(profile.barState(), QStringLiteral("on"));
}

void tst_CasinoAppConfig::profileOverItsCapIsRefusedAsItArrives_data()
{
    // A real profile is a few kilobytes; a megabyte is refused however it is sent.
    QTest::addColumn<int>("padding"); // bytes of white space inside the document
    // With Content-Length the size is known before the body. With the other two it shows only by
    // counting bytes as they come, so each needs its own row.
    QTest::addColumn<int>("framing"); // 0 Content-Length, 1 chunked, 2 up to the close
    QTest::addColumn<bool>("loads");
    // The accepted rows show that padding and chunking alone do no harm, so a refusal of the
    // larger ones must come from their size.
    QTest::newRow("64 KiB") << 64 * 1024 << 0 << true;
    QTest::newRow("64 KiB, chunked") << 64 * 1024 << 1 << true;
    QTest::newRow("2 MiB") << 2 * 1024 * 1024 << 0 << false;
    QTest::newRow("2 MiB, chunked") << 2 * 1024 * 1024 << 1 << false;
    QTest::newRow("2 MiB, up to the close") << 2 * 1024 * 1024 << 2 << false;
    QTest::newRow("50 MiB") << 50 * 1024 * 1024 << 0 << false;
}

void tst_CasinoAppConfig::profileOverItsCapIsRefusedAsItArrives()
{
    QFETCH(int, padding);
    QFETCH(int, framing);
    QFETCH(bool, loads);
    // White space between elements keeps the document valid at any size. The setting stands at the
    // front, so a profile read up to the limit and then applied would show off.
    const QByteArray body = "<config><params><param id=\"barState\">off</param></params>" + QByteArray(padding, ' ')
                            + "</config>";
    TestHttpServer server;
    server.route(QStringLiteral("/conf.xml"), framing == 0   ? TestHttpServer::Reply::ok(body, "text/xml")
                                              : framing == 1 ? TestHttpServer::Reply::chunked(body)
                                                             : TestHttpServer::Reply::closeDelimited(body));
    CasinoAppConfig profile;
    QStringList raised;
    recordOutcomes(profile, raised);
    profile.load(server.url(QStringLiteral("/conf.xml")).toString());
    // Waits for the first outcome, whichever it is. Both kinds are recorded, so a load that
    // reports success and failure together would not count as one.
    QTRY_COMPARE(raised.size(), 1);
    QCOMPARE(profile.isLoaded(), loads);
    QCOMPARE(profile.barState(), loads ? QStringLiteral("off") : QStringLiteral("on"));
    // The reason is checked too, because a broken connection would also end in an ioError.
    if (!loads)
        QVERIFY2(raised.first().startsWith(QLatin1String("ioError: Response body too large")),
                 qPrintable(raised.first()));
}

void tst_CasinoAppConfig::deeplyNestedProfileIsRefusedUnbuilt()
{
    // 10^5 nested elements (700 KB): refused before any tree is built.
    QString deep = QStringLiteral("<config><params><param id=\"barState\">off</param></params><gameXmlOverride>");
    for (int i = 0; i < 100000; ++i)
        deep += QStringLiteral("<a>");
    for (int i = 0; i < 100000; ++i)
        deep += QStringLiteral("</a>");
    deep += QStringLiteral("</gameXmlOverride></config>");
    // The document is handed over directly, without a server, so the refusal is raised before
    // createConfigXml returns and no wait is needed.
    OpenProfile profile;
    QStringList texts;
    profile.addEventListener(ErrorEvent::IoError, [&](Event &e) { texts << static_cast<ErrorEvent &>(e).text(); });
    profile.createConfigXml(deep);
    QCOMPARE(texts.size(), 1);
    // Checks that depth was the reason; the document is otherwise well formed, with as many
    // closing tags as opening ones.
    QVERIFY2(texts.first().contains(QLatin1String("nest deeper")), qPrintable(texts.first()));
    // barState stands before the deep part, so this shows that nothing is applied from a document
    // that is refused later on.
    QCOMPARE(profile.barState(), QStringLiteral("on"));
    QVERIFY(profile.gameXmlOverride().isEmpty());
    // As a pure function of the bytes, too.
    const auto parsed = CasinoAppConfig::parseProfile(deep.toUtf8());
    QVERIFY(!parsed.ok());
    // Ordinary nesting inside an override still passes, so the limit is on depth and not on
    // nesting as such.
    QVERIFY(CasinoAppConfig::parseProfile("<config><params/><gameXmlOverride><a><b/></a></gameXmlOverride></config>").ok());
}

// An origin is scheme, host and port together: the second server on the same host differs in its
// port alone and already counts as another.
void tst_CasinoAppConfig::profileRedirectStaysInItsOrigin_data()
{
    QTest::addColumn<bool>("toOtherOrigin");
    QTest::newRow("to another port of the host") << true;
    QTest::newRow("within the server") << false;
}

void tst_CasinoAppConfig::profileRedirectStaysInItsOrigin()
{
    QFETCH(bool, toOtherOrigin);
    TestHttpServer server;
    TestHttpServer other;
    // Both servers offer the same valid document, so barState reads off if the redirect is
    // followed, wherever it leads.
    const QByteArray served = "<config><params><param id=\"barState\">off</param></params></config>";
    other.route(QStringLiteral("/conf.xml"), TestHttpServer::Reply::ok(served, "text/xml"));
    server.route(QStringLiteral("/moved.xml"), TestHttpServer::Reply::ok(served, "text/xml"));
    const QUrl target = toOtherOrigin ? other.url(QStringLiteral("/conf.xml"))
                                      : server.url(QStringLiteral("/moved.xml"));
    // The first address always answers with the redirect; only its target changes between the
    // rows.
    server.route(QStringLiteral("/conf.xml"),
                 TestHttpServer::Reply::withStatus(302).header("Location", target.toEncoded()));
    CasinoAppConfig profile;
    QStringList raised;
    recordOutcomes(profile, raised);
    profile.load(server.url(QStringLiteral("/conf.xml")).toString());
    QTRY_COMPARE(raised.size(), 1);
    // The other server must not even be asked: refusing its answer after the request had gone out
    // would not be enough.
    QCOMPARE(other.totalHits(), 0);
    QCOMPARE(profile.barState(), toOtherOrigin ? QStringLiteral("on") : QStringLiteral("off"));
    // The text tells a refused redirect from a failed connection, which would be an ioError too.
    if (toOtherOrigin)
        QVERIFY2(raised.first().startsWith(QLatin1String("ioError: Redirect to another origin refused")),
                 qPrintable(raised.first()));
}

// A QCoreApplication is enough here: its event loop drives the HTTP server and the loads while the
// QTRY macros wait.
QTEST_GUILESS_MAIN(tst_CasinoAppConfig)
#include "tst_casinoappconfig.moc"
