/*
 * Checks how GameDescription turns a game's XML description into typed properties, a module list
 * and a main movie path, and how XmlObjectDecoder turns free-form XML into nested variants. Most
 * tests are data-driven: a data slot supplies XML fragments with the expected result, and the
 * matching test parses them and compares. Two lookup tables, from property name to getter and from
 * property name to default, let a row name a property as plain text. The last tests probe the
 * limits on depth, size, node count and module count, with rows on both sides of several of them.
 */
#include "config/MvUrlUtils.h"
#include "resources/GameDescription.h"
#include "resources/XmlObjectDecoder.h"

#include <QtTest>

#include <cmath>
#include <functional>

namespace {
using Reader = std::function<QVariant(const GameDescription &)>;

// Maps a property name to a function that calls the getter and wraps the result in a QVariant, so
// that strings, flags and numbers can share one data column. A name used in defaultTable() or in a
// properties_data() row must have an entry here.
const QHash<QString, Reader> &readers()
{
    // Built once on first use. Looking up an absent name with value() gives an empty
    // std::function, and calling that throws, so a new property needs its entry here before any
    // row refers to it.
    static const QHash<QString, Reader> table = {
        {QStringLiteral("loadingClipUrl"), [](const GameDescription &d) { return QVariant(d.loadingClipUrl()); }},
        {QStringLiteral("loadingClipOverriden"),
         [](const GameDescription &d) { return QVariant(d.loadingClipOverriden()); }},
        {QStringLiteral("loadingClipMaxScale"),
         [](const GameDescription &d) { return QVariant(d.loadingClipMaxScale()); }},
        {QStringLiteral("loadingClipFullscreen"),
         [](const GameDescription &d) { return QVariant(d.loadingClipFullscreen()); }},
        {QStringLiteral("loadingClipLoop"), [](const GameDescription &d) { return QVariant(d.loadingClipLoop()); }},
        {QStringLiteral("readyClipUrl"), [](const GameDescription &d) { return QVariant(d.readyClipUrl()); }},
        {QStringLiteral("readyClipOverriden"),
         [](const GameDescription &d) { return QVariant(d.readyClipOverriden()); }},
        {QStringLiteral("readyClipFullscreen"),
         [](const GameDescription &d) { return QVariant(d.readyClipFullscreen()); }},
        {QStringLiteral("readyClipMaxScale"), [](const GameDescription &d) { return QVariant(d.readyClipMaxScale()); }},
        {QStringLiteral("launchGameOnReadyComplete"),
         [](const GameDescription &d) { return QVariant(d.launchGameOnReadyComplete()); }},
        {QStringLiteral("hideReadyOnComplete"),
         [](const GameDescription &d) { return QVariant(d.hideReadyOnComplete()); }},
        {QStringLiteral("paddingH"), [](const GameDescription &d) { return QVariant(d.paddingH()); }},
        {QStringLiteral("paddingV"), [](const GameDescription &d) { return QVariant(d.paddingV()); }},
        {QStringLiteral("progressBarVAlign"), [](const GameDescription &d) { return QVariant(d.progressBarVAlign()); }},
        {QStringLiteral("progressBarHAlign"), [](const GameDescription &d) { return QVariant(d.progressBarHAlign()); }},
        {QStringLiteral("progressBarVOffset"),
         [](const GameDescription &d) { return QVariant(d.progressBarVOffset()); }},
        {QStringLiteral("progressBarHOffset"),
         [](const GameDescription &d) { return QVariant(d.progressBarHOffset()); }},
        {QStringLiteral("buttonsPanelVAlign"),
         [](const GameDescription &d) { return QVariant(d.buttonsPanelVAlign()); }},
        {QStringLiteral("buttonsPanelHAlign"),
         [](const GameDescription &d) { return QVariant(d.buttonsPanelHAlign()); }},
        {QStringLiteral("buttonsPanelVOffset"),
         [](const GameDescription &d) { return QVariant(d.buttonsPanelVOffset()); }},
        {QStringLiteral("buttonsPanelHOffset"),
         [](const GameDescription &d) { return QVariant(d.buttonsPanelHOffset()); }},
    };
    return table;
}

// The defaults every property shows for an empty description.
const QList<QPair<QString, QVariant>> &defaultTable()
{
    // The order decides which mismatch is reported first, because defaults() stops at the first
    // name that differs. Offsets are strings that carry their unit, while paddings and scales are
    // doubles.
    static const QList<QPair<QString, QVariant>> list = {
        {QStringLiteral("loadingClipUrl"), QStringLiteral("logo.png")},
        {QStringLiteral("loadingClipOverriden"), false},
        {QStringLiteral("loadingClipMaxScale"), 2.0},
        {QStringLiteral("loadingClipFullscreen"), false},
        {QStringLiteral("loadingClipLoop"), true},
        {QStringLiteral("readyClipUrl"), QString()},
        {QStringLiteral("readyClipOverriden"), false},
        {QStringLiteral("readyClipFullscreen"), false},
        {QStringLiteral("readyClipMaxScale"), 2.0},
        {QStringLiteral("launchGameOnReadyComplete"), true},
        {QStringLiteral("hideReadyOnComplete"), true},
        {QStringLiteral("paddingH"), 0.0},
        {QStringLiteral("paddingV"), 0.0},
        {QStringLiteral("progressBarVAlign"), QStringLiteral("bottom")},
        {QStringLiteral("progressBarHAlign"), QStringLiteral("center")},
        {QStringLiteral("progressBarVOffset"), QStringLiteral("30px")},
        {QStringLiteral("progressBarHOffset"), QStringLiteral("0px")},
        {QStringLiteral("buttonsPanelVAlign"), QStringLiteral("bottom")},
        {QStringLiteral("buttonsPanelHAlign"), QStringLiteral("center")},
        {QStringLiteral("buttonsPanelVOffset"), QStringLiteral("20px")},
        {QStringLiteral("buttonsPanelHOffset"), QStringLiteral("0px")},
    };
    return list;
}

// Parses a fixture that has to be readable and returns the bare value. QVERIFY can't be used here
// because on failure it executes a plain return, which a function with a result doesn't allow.
// qFatal ends the whole test program instead, so input that is expected to fail must go to
// GameDescription::parse() directly.
GameDescription parsed(const QByteArray &xml)
{
    const Checked<GameDescription> d = GameDescription::parse(xml);
    if (!d.ok())
        qFatal("fixture does not parse: %s", qPrintable(d.error));
    return d.value;
}
} // namespace

// Holds no state between tests: each slot builds its own description from its row or from a
// literal, so the slots can be run singly or in any order.
class TestGameDescription : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a slot whose name ends in _data before the slot with the same name minus that
    // ending, then calls the latter once per row. The name is the only link, so both must be
    // renamed together.
    void defaults_data();
    void defaults();
    void properties_data();
    void properties();
    void numbersThatAreNotNumbers_data();
    void numbersThatAreNotNumbers();
    void modulesInDocumentOrder();
    void mainMovie_data();
    void mainMovie();
    void editsInPlaceAreSeen();
    void brokenXmlFails();
    void extraConfig_data();
    void extraConfig();
    void extraConfigTooDeep();
    void hostileDocumentsAreRefused_data();
    void hostileDocumentsAreRefused();
    void moduleListIsBounded_data();
    void moduleListIsBounded();
};

// The rows differ in how nothing usable is supplied, and all of them must lead to the same
// defaults.
void TestGameDescription::defaults_data()
{
    QTest::addColumn<QByteArray>("xml");
    // A null byte array marks the case that is never parsed; defaults() tells it apart from text
    // that is merely blank.
    QTest::newRow("not loaded") << QByteArray();
    QTest::newRow("root only") << QByteArray("<game/>");
    // Blank text holds no root element, yet it must parse successfully, since parsed() would
    // otherwise end the program.
    QTest::newRow("empty text") << QByteArray("  \n");
    // Element names must match in full: loadingClip2 must not be taken for loadingClip, so its url
    // leaves the default in place.
    QTest::newRow("unknown elements") << QByteArray("<game><other url='x.png'/><loadingClip2 url='y'/></game>");
}

void TestGameDescription::defaults()
{
    QFETCH(QByteArray, xml);
    // isNull() rather than isEmpty() selects the default-constructed object, which covers the
    // state before any XML has been read.
    const GameDescription d = xml.isNull() ? GameDescription() : parsed(xml);
    for (const auto &[name, expected] : defaultTable())
        QVERIFY2(readers().value(name)(d) == expected, qPrintable(name));
    // QString's == treats null and empty as equal, so the table comparison above can't tell them
    // apart. This line pins down that an absent url gives a null string.
    QVERIFY(d.readyClipUrl().isNull());
    QVERIFY(d.modules().isEmpty());
}

void TestGameDescription::properties_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");
    // Wraps the fragment in a game root so that each row shows only what matters. The body may
    // hold several sibling elements, as in the row where two loadingClip elements are given.
    auto row = [](const char *name, const char *body, const char *property, const QVariant &expected) {
        QTest::newRow(name) << QByteArray("<game>") + body + "</game>" << QString::fromLatin1(property) << expected;
    };
    // An attribute that is present but empty counts as given, so logo.png must not come back.
    row("empty url is empty, not the default", "<loadingClip url=''/>", "loadingClipUrl", QString(QLatin1String("")));
    row("loading clip url", "<loadingClip url='clip.swf'/>", "loadingClipUrl", QStringLiteral("clip.swf"));
    // Matching top-level elements are all read and their attribute values are joined in document
    // order, so 'a' and 'b' give "ab" rather than the first or the last.
    row("urls of two elements run together", "<loadingClip url='a'/><loadingClip url='b'/>", "loadingClipUrl", QStringLiteral("ab"));
    // This flag accepts the digit 1 as true, and the word true reads as false. The overriden flags
    // below follow another rule, so the two kinds of reading must not be merged.
    row("fullscreen true is not 1", "<loadingClip fullscreen='true'/>", "loadingClipFullscreen", false);
    row("fullscreen 1", "<loadingClip fullscreen='1'/>", "loadingClipFullscreen", true);
    row("loop 0", "<loadingClip loop='0'/>", "loadingClipLoop", false);
    row("overriden true", "<loadingClip overriden='true'/>", "loadingClipOverriden", true);
    row("overriden yes", "<readyClip overriden='YES'/>", "readyClipOverriden", true);
    // Any of the non-empty texts tried here switches overriden on, even 'maybe', while the empty
    // one leaves it off.
    row("overriden other text", "<readyClip overriden='maybe'/>", "readyClipOverriden", true);
    row("overriden empty", "<readyClip overriden=''/>", "readyClipOverriden", false);
    row("max scale", "<loadingClip maxScale='1.5'/>", "loadingClipMaxScale", 1.5);
    // An empty number reads as 0, which differs both from an absent attribute (2.0 for this
    // property) and from text that is no number (NaN).
    row("empty max scale reads 0", "<readyClip maxScale=''/>", "readyClipMaxScale", 0.0);
    row("ready clip url", "<readyClip url='ready.flv'/>", "readyClipUrl", QStringLiteral("ready.flv"));
    row("launch on complete 0", "<readyClip launchGameOnComplete='0'/>", "launchGameOnReadyComplete", false);
    row("hide on complete true is not 1", "<readyClip hideOnComplete='true'/>", "hideReadyOnComplete", false);
    row("padding", "<container paddingH='12' paddingV='4.5'/>", "paddingV", 4.5);
    row("decimal with blanks and sign", "<container paddingH=' -3 '/>", "paddingH", -3.0);
    // A leading zero doesn't switch to octal: '010' is 10, not 8.
    row("leading zeros stay decimal", "<container paddingH='010'/>", "paddingH", 10.0);
    row("decimal exponent", "<readyClip maxScale='2.5e1'/>", "readyClipMaxScale", 25.0);
    row("fraction without integer part", "<readyClip maxScale='.5'/>", "readyClipMaxScale", 0.5);
    row("valign top", "<progressBar vAlign='top'/>", "progressBarVAlign", QStringLiteral("top"));
    row("empty valign is bottom", "<progressBar vAlign=''/>", "progressBarVAlign", QStringLiteral("bottom"));
    // Alignment words are case-sensitive. 'Left' isn't recognised, so the result is the default,
    // center, rather than left.
    row("halign Left is center", "<progressBar hAlign='Left'/>", "progressBarHAlign", QStringLiteral("center"));
    row("halign right", "<ctrlPanel hAlign='right'/>", "buttonsPanelHAlign", QStringLiteral("right"));
    row("valign middle", "<ctrlPanel vAlign='middle'/>", "buttonsPanelVAlign", QStringLiteral("middle"));
    // When letters come before the digits, the number is still picked out and given the unit:
    // 'px30' becomes "30px".
    row("offset with letters first", "<progressBar vOffset='px30'/>", "progressBarVOffset", QStringLiteral("30px"));
    row("percentage kept", "<progressBar vOffset='15%'/>", "progressBarVOffset", QStringLiteral("15%"));
    // An offset that is already well formed comes back unchanged, including its leading blank.
    row("signed offset kept", "<progressBar hOffset=' -8px'/>", "progressBarHOffset", QStringLiteral(" -8px"));
    // With no digits to pick out, the panel's own default of 20px applies, not the progress bar's
    // 30px.
    row("panel offset default", "<ctrlPanel vOffset='x'/>", "buttonsPanelVOffset", QStringLiteral("20px"));
    row("panel h offset", "<ctrlPanel hOffset='5'/>", "buttonsPanelHOffset", QStringLiteral("5"));
    // Only direct children of the root are read, so a loadingClip one level further down leaves
    // the default.
    row("nested elements are not read", "<a><loadingClip url='deep'/></a>", "loadingClipUrl", QStringLiteral("logo.png"));
}

void TestGameDescription::properties()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);
    // Turns a misspelt property name in a row into a plain test failure; without it the next line
    // would call an empty function.
    QVERIFY(readers().contains(property));
    QCOMPARE(readers().value(property)(parsed(xml)), expected);
}

void TestGameDescription::numbersThatAreNotNumbers_data()
{
    QTest::addColumn<QString>("text");
    // The text doubles as the row name, so the entries must differ. They include forms that other
    // number parsers accept, such as hexadecimal, a decimal comma, a trailing unit and the word
    // Infinity.
    for (const char *text : {"big", "3px", "0x10", "0X1a", "1e", "1,5", "Infinity", "--2", "."})
        QTest::newRow(text) << QString::fromLatin1(text);
}

void TestGameDescription::numbersThatAreNotNumbers()
{
    QFETCH(QString, text);
    // arg() replaces every occurrence of %1, so one call puts the text into both attributes.
    const GameDescription d = parsed(QStringLiteral("<game><loadingClip maxScale='%1'/><container paddingH='%1'/></game>")
                                         .arg(text).toUtf8());
    // NaN is unequal to itself under ==, so these results need isnan() and can't be expected
    // values in the properties rows.
    QVERIFY(std::isnan(d.loadingClipMaxScale()));
    QVERIFY(std::isnan(d.paddingH()));
}

void TestGameDescription::modulesInDocumentOrder()
{
    // Two separate modules elements are read as one list in document order, skipping the
    // loadingClip between them and the child that isn't a swf. That leaves a, t and the unnamed
    // c.bin.
    const GameDescription d = parsed("<game>"
                                     "<modules><swf name='a' url='a.swf'/><swf name='t' url='t.swf' mode='extractTypes'/></modules>"
                                     "<loadingClip/>"
                                     "<modules><swf url='c.bin' mode='ExtractTypes'/><other name='x'/></modules>"
                                     "</game>");
    const QList<GameDescription::Module> modules = d.modules();
    QCOMPARE(modules.size(), 3);
    QCOMPARE(modules.at(0).name, QStringLiteral("a"));
    QVERIFY(!modules.at(0).extractsTypes());
    QVERIFY(modules.at(1).extractsTypes());
    QCOMPARE(modules.at(2).name, QString(QLatin1String(""))); // absent name reads empty
    QVERIFY(!modules.at(2).extractsTypes());                   // the mode is case-sensitive
}

// A given file name is placed under flex-frontend/. An empty or absent one falls back to the path
// from MvUrlUtils, which is asked for here so that the test doesn't repeat its value.
void TestGameDescription::mainMovie_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("path");
    QTest::newRow("named") << QByteArray("<game main='slots.swf'/>") << QStringLiteral("flex-frontend/slots.swf");
    QTest::newRow("empty") << QByteArray("<game main=''/>") << MvUrlUtils::defaultMainSwf();
    QTest::newRow("absent") << QByteArray("<game/>") << MvUrlUtils::defaultMainSwf();
}

void TestGameDescription::mainMovie()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, path);
    QCOMPARE(parsed(xml).mainSwfPath(), path);
}

void TestGameDescription::editsInPlaceAreSeen()
{
    const GameDescription d = parsed("<game><loadingClip url='a.png'/></game>");
    // QDomDocument is explicitly shared, so this copy refers to the same tree that d reads, and
    // changes made through it reach d even though d is const.
    QDomDocument doc = d.document();
    QDomElement replacement = doc.createElement(QStringLiteral("loadingClip"));
    replacement.setAttribute(QStringLiteral("url"), QStringLiteral("games/{gameName}/b.png"));
    replacement.setAttribute(QStringLiteral("overriden"), QStringLiteral("true"));
    // replaceChild() takes the new node first and the old one second. The getters must then show
    // the new element, which rules out values cached at parse time. The {gameName} placeholder
    // comes back as written.
    doc.documentElement().replaceChild(replacement, doc.documentElement().firstChildElement(QStringLiteral("loadingClip")));
    QCOMPARE(d.loadingClipUrl(), QStringLiteral("games/{gameName}/b.png"));
    QVERIFY(d.loadingClipOverriden());
}

void TestGameDescription::brokenXmlFails()
{
    // Covers an unfinished tag, bytes that aren't markup, and an end tag that doesn't match its
    // start. Each must be reported as an error, not as an empty description.
    for (const QByteArray &bad : {QByteArray("<game"), QByteArray("\x93\x11garbage"), QByteArray("<a></b>")}) {
        const Checked<GameDescription> d = GameDescription::parse(bad);
        QVERIFY2(!d.ok(), bad.constData());
        QVERIFY(d.error.contains(QStringLiteral("not XML")));
    }
}

void TestGameDescription::extraConfig_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QVariant>("expected");
    // The root's name becomes the single key of the outer map, and an element without attributes,
    // children or text becomes an empty string.
    QTest::newRow("root is a property") << QByteArray(
        "<config/>") << QVariant(QVariantMap{{QStringLiteral("config"), QString(QLatin1String(""))}});
    // Attributes and child elements share one map, so mode sits beside tickets. Values are typed
    // by their text: 'true' becomes a bool and '120' the double 120.0.
    QTest::newRow("attributes and children")
        << QByteArray("<config mode='x'><tickets show='true' width='120'/></config>")
        << QVariant(
               QVariantMap{{QStringLiteral("config"),
                            QVariantMap{{QStringLiteral("mode"), QStringLiteral("x")},
                                        {QStringLiteral("tickets"), QVariantMap{{QStringLiteral("show"), true},
                                                                                {QStringLiteral("width"), 120.0}}}}}});
    QTest::newRow("repeated names give a list")
        << QByteArray("<c><label>One</label><label>Two</label><label>Three</label></c>")
        << QVariant(QVariantMap{
               {QStringLiteral("c"),
                QVariantMap{{QStringLiteral("label"),
                             QVariantList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")}}}}});
    // Turning 007 into a number would lose its zeros, so such text stays a string.
    QTest::newRow("codes keep leading zeros")
        << QByteArray("<c><code>007</code></c>")
        << QVariant(QVariantMap{{QStringLiteral("c"), QVariantMap{{QStringLiteral("code"), QStringLiteral("007")}}}});
    // The byte count must match the literal: eight UTF-16 units of two bytes each make 16, without
    // the terminator. The mark declares little-endian order, while the units are in the host's
    // order, so the row presumes a little-endian host.
    QTest::newRow("UTF-16 with byte-order mark")
        << (QByteArray("\xff\xfe", 2) + QByteArray::fromRawData(reinterpret_cast<const char *>(u"<c>\u00e9</c>"), 16))
        << QVariant(QVariantMap{{QStringLiteral("c"), QStringLiteral("\u00e9")}});
}

void TestGameDescription::extraConfig()
{
    QFETCH(QByteArray, xml);
    QFETCH(QVariant, expected);
    QString error;
    const QVariant tree = XmlObjectDecoder::decode(xml, &error);
    QVERIFY2(tree.isValid(), qPrintable(error));
    QCOMPARE(tree, expected);
    // Runs with every row and checks that a failed decode gives an invalid QVariant together with
    // a message.
    QVERIFY(!XmlObjectDecoder::decode("<c><unclosed></c>", &error).isValid());
    QVERIFY(!error.isEmpty());
}

void TestGameDescription::extraConfigTooDeep()
{
    // A hostile file nests deeper than the decoder recurses: refused, not a crash.
    const int depth = 5000;
    QByteArray xml;
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    QString error;
    QVERIFY(!XmlObjectDecoder::decode(xml, &error).isValid());
    QVERIFY2(error.contains(QLatin1String("deeper")), qPrintable(error));
    // The limit itself still decodes.
    QByteArray ok;
    // The loop includes MaxDepth itself, so it writes MaxDepth + 1 nested elements: the root
    // doesn't use up a level of the limit.
    for (int i = 0; i <= XmlObjectDecoder::MaxDepth; ++i)
        ok += "<a>";
    for (int i = 0; i <= XmlObjectDecoder::MaxDepth; ++i)
        ok += "</a>";
    QVERIFY2(XmlObjectDecoder::decode(ok, &error).isValid(), qPrintable(error));
}

namespace {
// Builds levels of the same element inside one another. For "g" and 2, the repeated name gg
// becomes <g><g>, followed by the inner text and </g></g>. Replacing works because the repeated
// name holds nothing but copies of itself.
QByteArray nested(const QByteArray &name, int levels, const QByteArray &inner = {})
{
    return name.repeated(levels).replace(name, "<" + name + ">") + inner
           + name.repeated(levels).replace(name, "</" + name + ">");
}
} // namespace

// Each limit is tested through the wording of its message, so changing that wording means changing
// these rows too. Rows with an empty error are valid documents that must still be read.
void TestGameDescription::hostileDocumentsAreRefused_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("error"); // "" when the document is read
    QTest::newRow("100,000 levels") << nested("g", 100000) << "deeper than 128";
    // With the 128-level row below, this fixes the exact boundary, counting the root as the first
    // level.
    QTest::newRow("one level too deep") << nested("g", 129) << "deeper than 128";
    QTest::newRow("128 levels are read") << nested("g", 128) << "";
    QTest::newRow("deep inside the modules")
        << QByteArray("<game><modules>") + nested("swf", 200) + "</modules></game>" << "deeper than 128";
    // The blanks alone fill 16 MiB (16,777,216 bytes), so the surrounding tags push the document
    // over the cap.
    QTest::newRow("larger than 16 MiB")
        << QByteArray("<game>") + QByteArray(16 * 1024 * 1024, ' ') + "</game>" << "larger than";
    QTest::newRow("8,000 modules are read")
        << QByteArray("<game><modules>") + QByteArray("<swf name='m' url='m.bin'/>").repeated(8000) + "</modules></game>"
        << "";
    // Under the byte cap, yet a tree of gigabytes.
    QTest::newRow("a million modules in 14 MB")
        << QByteArray("<game><modules>") + QByteArray("<swf url='a'/>").repeated(1000000) + "</modules></game>"
        << "more than";
    QByteArray attributes = "<game><container";
    // The names are numbered because repeating an attribute on one element is malformed XML, which
    // would fail for that reason before the count mattered.
    for (int i = 0; i < 60000; ++i)
        attributes += " a" + QByteArray::number(i) + "='1'";
    QTest::newRow("60,000 attributes on one element") << attributes + "/></game>" << "more than";
    // Each repeat adds one text and one element, so 30,000 repeats give 60,000 nodes. Text has to
    // count towards the limit as well, or half of them would go unnoticed.
    QTest::newRow("60,000 texts and elements")
        << QByteArray("<game>") + QByteArray("x<b/>").repeated(30000) + "</game>" << "more than";
    // Each swf counts five times, once for itself and four times for its attributes: 9,000 × 5 =
    // 45,000. The 9,000 modules also stay below the separate limit of 10,000 modules.
    QTest::newRow("45,000 elements and attributes are read")
        << QByteArray("<game><modules>") + QByteArray("<swf name='m' url='a' mode='b' k='c'/>").repeated(9000)
               + "</modules></game>"
        << "";
}

// The two rows sit on either side of the limit, so an off-by-one in the count fails one of them.
void TestGameDescription::moduleListIsBounded_data()
{
    QTest::addColumn<int>("modules");
    QTest::addColumn<bool>("read");
    QTest::newRow("10,000 modules are read") << 10000 << true;
    QTest::newRow("10,001 modules are refused") << 10001 << false;
}

void TestGameDescription::moduleListIsBounded()
{
    QFETCH(int, modules);
    QFETCH(bool, read);
    // Split over two lists: every list counts.
    const QByteArray swf = "<swf/>";
    // For 10,001 the lists hold 5,000 and 5,001 entries, so neither exceeds the limit alone and
    // only their sum does. The elements carry no attributes, which keeps the total far below the
    // general node limit.
    const QByteArray xml = "<game><modules>" + swf.repeated(modules / 2) + "</modules><modules>"
                           + swf.repeated(modules - modules / 2) + "</modules></game>";
    const Checked<GameDescription> d = GameDescription::parse(xml);
    QCOMPARE(d.ok(), read);
    // The value is used only after a successful parse; otherwise the message must name the
    // modules, showing that this limit and not another refused the document.
    if (read)
        QCOMPARE(d.value.modules().size(), modules);
    else
        QVERIFY2(d.error.contains(QLatin1String("modules")), qPrintable(d.error));
}

void TestGameDescription::hostileDocumentsAreRefused()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, error);
    const Checked<GameDescription> d = GameDescription::parse(xml);
    if (error.isEmpty()) {
        QVERIFY2(d.ok(), qPrintable(d.error));
        // Valid documents end here, so the decoder below sees only input that GameDescription has
        // refused.
        return;
    }
    QVERIFY(!d.ok());
    QVERIFY2(d.error.contains(error), qPrintable(d.error));
    // The extra configuration decoder (which reads one level more) refuses
    // the same hostile input.
    if (xml.size() < 1000)
        return;
    QString decodeError;
    QVERIFY(!XmlObjectDecoder::decode(xml, &decodeError).isValid());
    QVERIFY(!decodeError.isEmpty());
}

// Generates a main() with a QCoreApplication, so the tests run without a display. The moc file is
// included after the class because Q_OBJECT is used in a source file, and moc's output needs the
// class definition.
QTEST_GUILESS_MAIN(TestGameDescription)
#include "tst_gamedescription.moc"
