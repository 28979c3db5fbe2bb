/*
 * Checks how the text of a launch link becomes a validated set of launcher parameters. The
 * decoding of escapes is tested alone, and extractParams() takes the whole road from the link text
 * to an object that belongs to a given owner. The other tests hand parsed JSON straight to
 * validateLauncherParams(), which changes the parameters in place and returns an error text that
 * is empty on success. What they look at is therefore the parameter object after the call: values
 * derived from the launch address, defaults for absent keys, and trimmed texts. Where a default
 * depends on the platform, FakeRuntimeFacts supplies it.
 */
#include "shell/LaunchParamsReader.h"
#include "shell/LaunchValues.h"
#include "utils/LauncherParams.h"

#include "support/FakeRuntimeFacts.h"

#include <QJsonDocument>
#include <QUrl>
#include <QtTest>

namespace {
// The link a lobby page navigates to: the JSON object URI-component encoded.
QString linkFor(const QByteArray &json)
{
    // The encoding also escapes the braces, the quotes and the & inside the launch address, so
    // none of them can be seen in the link before it is decoded.
    return QStringLiteral("dsklm2://launch?params=") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(json)));
}

QVariantMap parse(const QByteArray &json)
{
    // JSON that does not parse gives an empty map and no error. A slip in a test's literal
    // therefore looks like a missing launchUrl.
    return QJsonDocument::fromJson(json).toVariant().toMap();
}

// Holds only an address with a query and a type, so nearly everything else in the result has to
// come from the defaults.
const QByteArray BaseJson = R"({"launchUrl":"wss://127.0.0.1:8443/game?token=a&sign=b","type":"SYLVARA"})";
} // namespace

class TestLaunchParams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodeUriComponent_data();
    void decodeUriComponent();
    void extraction_data();
    void extraction();
    void derivedFromLaunchUrl();
    void launchUrlErrors_data();
    void launchUrlErrors();
    void topDefaults_data();
    void topDefaults();
    void presentKeysKeepTheirValues();
    void appConfigDefaults_data();
    void appConfigDefaults();
    void appConfigNotAnObjectFails();
    void gamesLocation_data();
    void gamesLocation();
    void trimmingReachesEveryDepth();
};

void TestLaunchParams::decodeUriComponent_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "dsklm2:abc" << true << "dsklm2:abc";
    QTest::newRow("json") << "%7B%22a%22%3A1%7D" << true << "{\"a\":1}";
    QTest::newRow("lower-case hex") << "%7b%7d" << true << "{}";
    // Three escaped bytes form one character, so escapes have to be gathered and decoded as a run,
    // not one by one.
    QTest::newRow("utf-8 run") << "%E2%82%AC" << true << QString(QChar(0x20AC));
    // Form decoding would turn the plus into a blank; URI-component decoding leaves it alone.
    QTest::newRow("plus stays") << "a+b" << true << "a+b";
    QTest::newRow("unescaped non-ascii kept") << QString(QChar(0xE9)) << true << QString(QChar(0xE9));
    QTest::newRow("lone percent") << "100%" << false << "";
    QTest::newRow("one hex digit") << "%4" << false << "";
    QTest::newRow("not hex") << "%zz" << false << "";
    // C3 opens a two-byte sequence and the second byte is absent.
    QTest::newRow("truncated utf-8") << "%C3" << false << "";
    QTest::newRow("invalid byte") << "%FF" << false << "";
    // C0 AF spells a slash in two bytes although it fits in one. UTF-8 forbids such long forms, so
    // the text is refused and not read as a slash.
    QTest::newRow("overlong utf-8") << "%C0%AF" << false << "";
}

void TestLaunchParams::decodeUriComponent()
{
    QFETCH(QString, input);
    QFETCH(bool, ok);
    QFETCH(QString, expected);
    const Checked<QString> result = LaunchParamsReader::decodeUriComponent(input);
    QCOMPARE(result.ok(), ok);
    // Every kind of bad escape gives the same error text; the expected column is not used for
    // those rows.
    if (ok)
        QCOMPARE(result.value, expected);
    else
        QCOMPARE(result.error, LaunchParamsReader::MalformedEscapeError);
}

void TestLaunchParams::extraction_data()
{
    QTest::addColumn<QString>("text");
    // 1 parameters, 0 none, -1 error
    QTest::addColumn<int>("outcome");

    QTest::newRow("scheme link with encoded json") << linkFor(BaseJson) << 1;
    QTest::newRow("json in the path") << QStringLiteral("dsklm2:") + QString::fromUtf8(QUrl::toPercentEncoding(QString::fromUtf8(BaseJson))) << 1;
    QTest::newRow("bare json") << QString::fromUtf8(BaseJson) << 1;
    // A link without an object, or with an empty one, is a start without parameters and not an
    // error. The caller has to tell this outcome from a failure.
    QTest::newRow("no braces") << "dsklm2://launch?x=1" << 0;
    QTest::newRow("empty braces") << "dsklm2:{}" << 0;
    QTest::newRow("empty text") << "" << 0;
    // The comma before the closing brace is not allowed in JSON.
    QTest::newRow("broken json") << linkFor(R"({"launchUrl":"x?token=a",})") << -1;
    // The object itself is sound, but the escape before it breaks off after two of three bytes.
    // The whole text has to decode, not just the part in braces.
    QTest::newRow("malformed escape") << "dsklm2:%E2%82{\"a\":1}" << -1;
    // This JSON parses but has no launchUrl, which shows that extraction also runs the validation
    // and passes its failure on.
    QTest::newRow("object fails validation") << linkFor(R"({"type":"SYLVARA"})") << -1;
    // The prefix makes the text seven characters longer than the limit. It holds no braces, so
    // without the length check the outcome would be 0 and not an error.
    QTest::newRow("too long") << QStringLiteral("dsklm2:") + QString(LaunchParamsReader::MaxLinkLength, QLatin1Char('a')) << -1;
}

void TestLaunchParams::extraction()
{
    QFETCH(QString, text);
    QFETCH(int, outcome);
    // The extracted parameters become a child of this object and are deleted with it when the test
    // ends.
    QObject owner;
    const Checked<LauncherParams *> result = LaunchParamsReader::extractParams(text, &owner);
    // ok() holds for outcomes 1 and 0 alike; only the pointer tells parameters from none.
    QCOMPARE(result.ok(), outcome >= 0);
    QCOMPARE(result.value != nullptr, outcome == 1);
    if (result.value) {
        QCOMPARE(result.value->parent(), &owner);
        QCOMPARE(LaunchValues::text(result.value->value(QStringLiteral("type"))), QStringLiteral("SYLVARA"));
    }
}

void TestLaunchParams::derivedFromLaunchUrl()
{
    QObject owner;
    // The JSON brings its own sessionId, sign and endpointUri, to show that the values taken from
    // launchUrl replace them.
    const QByteArray json = R"({"launchUrl":"wss://127.0.0.1:8443/game/ws?token=a&sign=b%2Bc",
        "sessionId":"old","sign":"old","endpointUri":"wss://other/"})";
    const Checked<LauncherParams *> result = LaunchParamsReader::extractParams(linkFor(QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact)), &owner);
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(LaunchValues::text(result.value->value(QStringLiteral("sessionId"))), QStringLiteral("a"));
    // Two decodings are at work. The link carries %252B, decoding the link gives %2B, and reading
    // the query gives the plus sign.
    QCOMPARE(LaunchValues::text(result.value->value(QStringLiteral("sign"))), QStringLiteral("b+c"));
    // The endpoint is the launch address without its query.
    QCOMPARE(LaunchValues::text(result.value->value(QStringLiteral("endpointUri"))), QStringLiteral("wss://127.0.0.1:8443/game/ws"));

    // A query without token or sign leaves both without a value.
    LauncherParams bare(parse(R"({"launchUrl":"wss://gs/x?other=1"})"));
    QCOMPARE(LaunchParamsReader::validateLauncherParams(&bare), QString());
    // The key is there but its value is invalid, so contains() alone does not tell whether a token
    // was given.
    QVERIFY(bare.contains(QStringLiteral("sessionId")));
    QVERIFY(!bare.value(QStringLiteral("sessionId")).isValid());
    QVERIFY(!bare.value(QStringLiteral("sign")).isValid());
}

void TestLaunchParams::launchUrlErrors_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("no question mark") << QByteArray(R"({"launchUrl":"wss://gs/x"})");
    QTest::newRow("absent") << QByteArray(R"({"type":"SYLVARA"})");
    // A number in place of the address gives the same error as an absent one, so callers see a
    // single text for all three cases.
    QTest::newRow("not a text") << QByteArray(R"({"launchUrl":12})");
}

void TestLaunchParams::launchUrlErrors()
{
    QFETCH(QByteArray, json);
    LauncherParams params(parse(json));
    QCOMPARE(LaunchParamsReader::validateLauncherParams(&params), QStringLiteral("Invalid url [Parameters absent]"));
}

void TestLaunchParams::topDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("profile") << "profile" << QVariant(QStringLiteral("conf.xml"));
    QTest::newRow("exitUrl") << "exitUrl" << QVariant(QStringLiteral(""));
    QTest::newRow("development") << "development" << QVariant(false);
    QTest::newRow("gamesLocation") << "gamesLocation" << QVariant(QStringLiteral("games"));
    QTest::newRow("callbackTarget") << "callbackTarget" << QVariant(QStringLiteral(""));
    QTest::newRow("callbackPassParams") << "callbackPassParams" << QVariant(false);
    QTest::newRow("callbackWindow") << "callbackWindow" << QVariant(QStringLiteral("dsklm2"));
}

void TestLaunchParams::topDefaults()
{
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    // The default of gamesLocation depends on the platform, so the fake facts have to exist before
    // the validation runs.
    FakeRuntimeFacts facts;
    LauncherParams params(parse(BaseJson));
    QCOMPARE(LaunchParamsReader::validateLauncherParams(&params), QString());
    QCOMPARE(params.value(key), expected);
    // Comparing two QVariants may convert one to the type of the other, so equality alone could
    // accept a text where a bool is meant. The type is therefore compared as well.
    QCOMPARE(params.value(key).typeId(), expected.typeId());
}

void TestLaunchParams::presentKeysKeepTheirValues()
{
    LauncherParams params(parse(R"({"launchUrl":"ws://gs/x?token=t","profile":"other.xml","exitUrl":null,
        "development":true,"callbackWindow":"_self","callbackTarget":"https://lobby/back"})"));
    QCOMPARE(LaunchParamsReader::validateLauncherParams(&params), QString());
    QCOMPARE(LaunchValues::text(params.value(QStringLiteral("profile"))), QStringLiteral("other.xml"));
    QVERIFY(params.contains(QStringLiteral("exitUrl")));
    // A null in the JSON counts as present. It stays null and does not get the default that an
    // absent exitUrl would receive.
    QCOMPARE(params.value(QStringLiteral("exitUrl")).typeId(), int(QMetaType::Nullptr));
    QCOMPARE(params.value(QStringLiteral("development")), QVariant(true));
    QCOMPARE(LaunchValues::text(params.value(QStringLiteral("callbackWindow"))), QStringLiteral("_self"));
    QCOMPARE(LaunchValues::text(params.value(QStringLiteral("callbackTarget"))), QStringLiteral("https://lobby/back"));
}

void TestLaunchParams::appConfigDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("full_screen") << "full_screen" << QVariant(false);
    QTest::newRow("preserve_aspect_ratio") << "preserve_aspect_ratio" << QVariant(true);
    QTest::newRow("game_keyboard") << "game_keyboard" << QVariant(true);
    QTest::newRow("gameMenu") << "gameMenu" << QVariant(true);
    QTest::newRow("game_sound") << "game_sound" << QVariant(true);
    QTest::newRow("useCache") << "useCache" << QVariant(true);
    QTest::newRow("locale") << "locale" << QVariant(QStringLiteral("en_US"));
    QTest::newRow("defaultLocale") << "defaultLocale" << QVariant(QStringLiteral("en_US"));
    QTest::newRow("stayActive") << "stayActive" << QVariant(true);
    QTest::newRow("isSlotMachine") << "isSlotMachine" << QVariant(false);
}

void TestLaunchParams::appConfigDefaults()
{
    QFETCH(QString, key);
    QFETCH(QVariant, expected);

    LauncherParams absent(parse(BaseJson));
    QCOMPARE(LaunchParamsReader::validateLauncherParams(&absent), QString());
    const QVariantMap all = absent.value(QStringLiteral("airAppConfig")).toMap();
    // The exact size catches a default that is added without a row above, as well as one that is
    // lost.
    QCOMPARE(all.size(), 10);
    QCOMPARE(all.value(key), expected);

    // A partial object keeps what it has and gets the rest.
    LauncherParams partial(parse(R"({"launchUrl":"ws://gs/x?token=t","airAppConfig":{"locale":"ru_RU","extra":1}})"));
    QCOMPARE(LaunchParamsReader::validateLauncherParams(&partial), QString());
    const QVariantMap some = partial.value(QStringLiteral("airAppConfig")).toMap();
    // The ten defaults include locale, which is already given, and extra is not one of them: 10 +
    // 1 = 11.
    QCOMPARE(some.size(), 11);
    QCOMPARE(some.value(key), key == QLatin1String("locale") ? QVariant(QStringLiteral("ru_RU")) : expected);
}

void TestLaunchParams::appConfigNotAnObjectFails()
{
    // An absent airAppConfig is filled with defaults, but one that is present must be an object.
    // Even null fails here, unlike the null exitUrl, which is kept.
    for (const QByteArray &value : {QByteArray("null"), QByteArray("\"text\""), QByteArray("[1]")}) {
        LauncherParams params(parse(R"({"launchUrl":"ws://gs/x?token=t","airAppConfig":)" + value + "}"));
        QVERIFY2(!LaunchParamsReader::validateLauncherParams(&params).isEmpty(), value.constData());
    }
}

void TestLaunchParams::gamesLocation_data()
{
    QTest::addColumn<QString>("platform");
    // Spliced into the JSON right after launchUrl, which is why the text begins with a comma. An
    // empty one leaves the object valid.
    QTest::addColumn<QByteArray>("serverPart");
    QTest::addColumn<QString>("expected");
    // The blanks are trimmed and the slash at the end is not doubled. The iOS row has no such
    // slash, and exactly one is put in.
    QTest::newRow("android with server") << "AND 32,0" << QByteArray(R"(,"serverUrl":" https://127.0.0.1/ ")") << "https://127.0.0.1/games";
    QTest::newRow("android without server") << "AND 32,0" << QByteArray() << "games";
    QTest::newRow("ios with server") << "IOS 32,0" << QByteArray(R"(,"serverUrl":"https://127.0.0.1")") << "https://127.0.0.1/games-ios";
    QTest::newRow("ios without server") << "IOS 32,0" << QByteArray() << "games-ios";
}

void TestLaunchParams::gamesLocation()
{
    QFETCH(QString, platform);
    QFETCH(QByteArray, serverPart);
    QFETCH(QString, expected);
    FakeRuntimeFacts facts;
    // Has to be set before the validation, which chooses between games and games-ios by the
    // platform.
    facts.versionText = platform;
    LauncherParams params(parse(R"({"launchUrl":"ws://gs/x?token=t")" + serverPart + "}"));
    QCOMPARE(LaunchParamsReader::validateLauncherParams(&params), QString());
    QCOMPARE(LaunchValues::text(params.value(QStringLiteral("gamesLocation"))), expected);
}

void TestLaunchParams::trimmingReachesEveryDepth()
{
    // In a raw literal the backslash sequences reach the JSON parser unchanged, and it turns them
    // into real tabs, line feeds, form feeds and carriage returns. Trimming therefore has more
    // than blanks to remove.
    LauncherParams params(parse(R"({"launchUrl":" ws://gs/x?token=t ","type":" SYLVARA\t\n",
        "airAppConfig":{"locale":"\f ru_RU \r","list":[" a ",{"b":" c "}]},"number":5})"));
    QCOMPARE(LaunchParamsReader::validateLauncherParams(&params), QString());
    QCOMPARE(LaunchValues::text(params.value(QStringLiteral("type"))), QStringLiteral("SYLVARA"));
    // The address is trimmed before it is split, or the endpoint would begin with a blank.
    QCOMPARE(LaunchValues::text(params.value(QStringLiteral("endpointUri"))), QStringLiteral("ws://gs/x"));
    const QVariantMap config = params.value(QStringLiteral("airAppConfig")).toMap();
    QCOMPARE(config.value(QStringLiteral("locale")).toString(), QStringLiteral("ru_RU"));
    const QVariantList list = config.value(QStringLiteral("list")).toList();
    QCOMPARE(list.at(0).toString(), QStringLiteral("a"));
    // This text lies in an object within a list within an object, so the trimming has to go down
    // through both kinds of container.
    QCOMPARE(list.at(1).toMap().value(QStringLiteral("b")).toString(), QStringLiteral("c"));
    // Values that are not texts have to pass through the trimming unchanged.
    QCOMPARE(params.value(QStringLiteral("number")).toInt(), 5);
}

QTEST_GUILESS_MAIN(TestLaunchParams)
#include "tst_launchparams.moc"
