/*
 * Runs XPath expressions through XPathQuery against small in-memory documents and checks both the
 * values that come back and the inputs that are refused. Two table-driven tests carry most of the
 * cases: a _data slot fills the rows, and the slot of the same name runs once per row with a fresh
 * query. The helpers build the refusal documents and paths by size, so that the source stays short
 * while the input grows large. The remaining tests cover the stored path and its signal, use from
 * QML, and the class alias.
 */
#include "shell/XPathQuery.h"

#include "amf/ClassAliasRegistry.h"
#include "support/QmlModules.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

namespace {
// No white space stands between the elements, so the text of a whole line is exactly "cherry5".
// The pays run 5, 50, 20, neither rising nor falling, so an expected list also shows that results
// keep document order.
const QString Paytable = QStringLiteral(
    "<paytable currency='EUR'>"
    "<line id='1'><symbol>cherry</symbol><pays>5</pays></line>"
    "<line id='2'><symbol>seven</symbol><pays>50</pays></line>"
    "<line id='3'><symbol>bar</symbol><pays>20</pays></line>"
    "</paytable>");

// Levels of entities, each ten of the one before: ten levels stand for a
// billion of "lol".
QString entityBomb(int levels)
{
    QString dtd = QStringLiteral("<!DOCTYPE bomb [<!ENTITY lol0 \"lol\">");
    // lol0 is declared above, so the loop adds lol1 up to lol(levels - 1).
    for (int level = 1; level < levels; ++level) {
        dtd += QStringLiteral("<!ENTITY lol%1 \"").arg(level);
        for (int i = 0; i < 10; ++i)
            dtd += QStringLiteral("&lol%1;").arg(level - 1);
        dtd += QStringLiteral("\">");
    }
    // The body refers to the last entity declared. With levels = 2 that is lol1, ten times "lol",
    // or 30 characters.
    return dtd + QStringLiteral("]><bomb>&lol%1;</bomb>").arg(levels - 1);
}

// Nested elements over one long text: each element's value is all of it.
QString nestedOverLongText()
{
    // The 200 elements share 204,800 characters of text, so a list of all their values needs 200 x
    // 204,800 = 40,960,000 characters from a document of about 206,000.
    QString xml;
    for (int i = 0; i < 200; ++i)
        xml += QStringLiteral("<n>");
    xml += QString(200 * 1024, QLatin1Char('x'));
    for (int i = 0; i < 200; ++i)
        xml += QStringLiteral("</n>");
    return xml;
}
// Elements each holding one child: every step over all of them is cheap,
// a step inside a step over all of them is not.
QString pairs(int count)
{
    QString xml = QStringLiteral("<r>");
    for (int i = 0; i < count; ++i)
        xml += QStringLiteral("<a><b/></a>");
    return xml + QStringLiteral("</r>");
}

// One megabyte of text in one element.
QString megabyteOfText()
{
    return QStringLiteral("<x>%1</x>").arg(QString(1024 * 1024, QLatin1Char('a')));
}

// fn(arg, arg, ...) with the argument given times times.
QString repeatedCall(const QString &fn, const QString &arg, int times)
{
    // join() puts commas only between arguments: "concat", "/" and 2 give concat(/,/). The result
    // is itself an expression, so it can be passed back in as arg to nest calls.
    QStringList args;
    for (int i = 0; i < times; ++i)
        args << arg;
    return fn + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
}
} // namespace

class TestXPathQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void results_data();
    void results();
    void refusals_data();
    void refusals();
    void pathPropertyAndErrorRecover();
    void modulesMakeItInQml();
    void enteredUnderItsAlias();
};

void TestXPathQuery::results_data()
{
    QTest::addColumn<QString>("path");
    // A QVariant column lets one table hold lists, numbers, booleans and strings, so each row
    // checks the kind of result as well as its value.
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("node-set of elements")
        << "/paytable/line/symbol"
        << QVariant(QVariantList{QStringLiteral("cherry"), QStringLiteral("seven"), QStringLiteral("bar")});
    QTest::newRow("node-set of attributes")
        << "//line/@id" << QVariant(QVariantList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    QTest::newRow("predicate") << "//line[pays > 10]/symbol"
                               << QVariant(QVariantList{QStringLiteral("seven"), QStringLiteral("bar")});
    QTest::newRow("element text is all text below it")
        << "//line[@id='1']" << QVariant(QVariantList{QStringLiteral("cherry5")});
    // No match is a successful run that gives an empty list, unlike a refusal, which gives an
    // invalid QVariant.
    QTest::newRow("empty node-set") << "//reel" << QVariant(QVariantList{});
    QTest::newRow("number") << "sum(//pays)" << QVariant(75.0);
    QTest::newRow("count") << "count(//line)" << QVariant(3.0);
    // Comparing a node-set with a number is true if at least one node matches; here the second
    // line's pays is 50.
    QTest::newRow("boolean") << "//line[symbol='seven']/pays = 50" << QVariant(true);
    QTest::newRow("string") << "string(/paytable/@currency)" << QVariant(QStringLiteral("EUR"));
    QTest::newRow("text functions")
        << "concat(string(//line[1]/symbol), '-', translate('abc', 'b', 'B'), '-', substring-after(name(/*), 'pay'))"
        << QVariant(QStringLiteral("cherry-aBc-table"));
    // As a string, a node-set counts only as its first node in document order: "cherry" and "5".
    QTest::newRow("concat of node-sets") << "concat(//symbol, //pays)" << QVariant(QStringLiteral("cherry5"));
    // Nested like the refused "steps without end" path, but with three lines at each level, so it
    // must still be answered.
    QTest::newRow("nested counts over a small document")
        << "count(//line[count(//symbol[count(//line) > 0]) > 0])" << QVariant(3.0);
}

void TestXPathQuery::results()
{
    QFETCH(QString, path);
    QFETCH(QVariant, expected);
    XPathQuery query;
    const QVariant result = query.evaluate(Paytable, path);
    QCOMPARE(result, expected);
    QCOMPARE(query.error(), QString());
}

void TestXPathQuery::refusals_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("error"); // "" for any
    QTest::newRow("not XML") << "<paytable><line>" << "//line" << "The document is not well-formed XML";
    QTest::newRow("not a path") << Paytable << "//line[" << "The path is not a valid XPath 1.0 expression";
    // The parser stops the billion itself; smaller ones are ours to refuse.
    QTest::newRow("entity bomb") << entityBomb(10) << "/bomb" << "";
    // Only 30 characters once expanded, so it is the declaration that is refused, not the size.
    QTest::newRow("entity expansion") << entityBomb(2) << "/bomb" << "The document declares entities, which are not supported";
    QTest::newRow("external entity")
        << "<!DOCTYPE x [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]><x>&secret;</x>" << "/x"
        << "The document declares entities, which are not supported";
    // The text alone fills the limit; the seven characters of markup take the document over it.
    QTest::newRow("document over the limit")
        << QStringLiteral("<x>%1</x>").arg(QString(XPathQuery::MaxDocumentBytes, QLatin1Char('a'))) << "/x"
        << "The document is too large";
    QTest::newRow("result over the limit") << nestedOverLongText() << "//n" << "The result is too large";
    // 300 x 300 x 300 steps: minutes on a large document, a second here.
    QTest::newRow("steps without end") << pairs(300) << "count(//a[count(//b[count(//a) > 0]) > 0])"
                                       << "The path takes more steps than allowed";
    // 64 copies of the whole document's text in one string.
    QTest::newRow("concat of the document's text")
        << megabyteOfText()
        << QStringLiteral("string-length(") + repeatedCall(QStringLiteral("concat"), QStringLiteral("string(/)"), 64)
               + QStringLiteral(")")
        << "The path makes more text than allowed";
    QTest::newRow("concat of the document")
        << megabyteOfText()
        << QStringLiteral("string-length(") + repeatedCall(QStringLiteral("concat"), QStringLiteral("/"), 64)
               + QStringLiteral(")")
        << "The path makes more text than allowed";
    // Each inner concat makes only two megabytes of characters, but the outer one needs all 40
    // results as arguments, 80 megabytes together.
    QTest::newRow("texts piled up before one concat")
        << megabyteOfText()
        << QStringLiteral("string-length(")
               + repeatedCall(QStringLiteral("concat"), repeatedCall(QStringLiteral("concat"), QStringLiteral("/"), 2),
                              40)
               + QStringLiteral(")")
        << "The path makes more text than allowed";
#ifndef QL_SANITIZED_BUILD
    // libxml2 grows translate()'s result a few bytes at a time; the C library
    // grows such a block in place, the sanitizer's allocator copies it every
    // time, so there this row takes many minutes. The plain pass runs it.
    QTest::newRow("translate of the document's text, many times")
        << megabyteOfText()
        << QStringLiteral("string-length(")
               + repeatedCall(QStringLiteral("concat"), QStringLiteral("translate(/, 'a', 'b')"), 40)
               + QStringLiteral(")")
        << "The path makes more text than allowed";
#endif
}

void TestXPathQuery::refusals()
{
    QFETCH(QString, xml);
    QFETCH(QString, path);
    QFETCH(QString, error);
    XPathQuery query;
    // The spy must exist before evaluate() runs, or the signal counted below would be missed.
    QSignalSpy errors(&query, &XPathQuery::errorChanged);
    QCOMPARE(query.evaluate(xml, path), QVariant());
    if (error.isEmpty())
        QVERIFY(!query.error().isEmpty());
    else
        QCOMPARE(query.error(), error);
    // One refusal announces itself exactly once, even if several checks could object to the input.
    QCOMPARE(errors.size(), 1);
}

void TestXPathQuery::pathPropertyAndErrorRecover()
{
    XPathQuery query;
    QSignalSpy paths(&query, &XPathQuery::pathChanged);
    query.setPath(QStringLiteral("//symbol"));
    // Setting the same path again must not signal, hence the single count below.
    query.setPath(QStringLiteral("//symbol"));
    QCOMPARE(paths.size(), 1);
    // exec() takes only the document and uses the path set above.
    QCOMPARE(query.exec(QStringLiteral("<broken")), QVariant());
    QVERIFY(!query.error().isEmpty());
    // The next good run clears the error.
    QCOMPARE(query.exec(Paytable),
             QVariant(QVariantList{QStringLiteral("cherry"), QStringLiteral("seven"), QStringLiteral("bar")}));
    QCOMPARE(query.error(), QString());
}

void TestXPathQuery::modulesMakeItInQml()
{
    // Registration comes before the component is compiled, because the import of Quaylight.Shell
    // is resolved then.
    registerQmlModules<QmlModule::Shell>();
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport Quaylight.Shell\n"
                      "QtObject {\n"
                      "    property var query: XPathQuery { path: \"//line[pays >= 20]/symbol\" }\n"
                      "    function run(xml) { return query.exec(xml) }\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/module/Main.qml")));
    // create() hands the object to the caller. Declared after the engine and the component, it is
    // destroyed before them.
    std::unique_ptr<QObject> module(component.create());
    QVERIFY2(module, qPrintable(component.errorString()));
    QVariant result;
    // An untyped QML function takes and returns QVariant, so both the argument and the result must
    // be passed as that type.
    QVERIFY(QMetaObject::invokeMethod(module.get(), "run", Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, Paytable)));
    // The path asks for pays >= 20, so bar, at exactly 20, is included and cherry, at 5, is not.
    QCOMPARE(result.toStringList(), (QStringList{QStringLiteral("seven"), QStringLiteral("bar")}));
}

void TestXPathQuery::enteredUnderItsAlias()
{
    registerXPathAlias();
    registerXPathAlias(); // once is enough; a second call changes nothing
    QVERIFY(ClassAliasRegistry::find(QStringLiteral("com.kelto.marvane.xpath.XPathQuery")));
}

// No GUI application is needed, since the QML above creates only a QtObject. The moc include below
// is required because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestXPathQuery)
#include "tst_xpathquery.moc"
