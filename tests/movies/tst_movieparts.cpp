/*
 * Builds small item trees and checks which item, if any, the MovieParts lookups return from them.
 * The name, type and index tests share the fixture from tree(), while the limit tests grow their
 * own trees from a depth and a filler count. Qt Test calls each _data slot before the slot it is
 * named after, then runs that slot once per row, so every run starts from a fresh tree.
 */
#include "platform/movies/Movie.h"
#include "platform/movies/MovieParts.h"

#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The new item gets its parent through the constructor, and the returned pointer does not own it.
// Call order sets child order, which the lookups depend on. Without a name, objectName stays
// empty.
template<typename T = QQuickItem>
T *add(QQuickItem *parent, const char *name = nullptr)
{
    auto *item = new T(parent);
    if (name)
        item->setObjectName(QLatin1String(name));
    return item;
}

// root (Movie)
//   box (Item) > hidden
//   outer (Movie) > inner (Movie) > deep
//   twin (Item)
//   (Movie) > twin, later
//   plate (Item) > backdrop, label
std::unique_ptr<Movie> tree()
{
    auto root = std::make_unique<Movie>();
    root->setObjectName(QStringLiteral("root"));
    add(add(root.get(), "box"), "hidden");
    add(add<Movie>(add<Movie>(root.get(), "outer"), "inner"), "deep");
    add(root.get(), "twin");
    // The dynamic property marks this second twin, since its objectName is the same as that of the
    // one directly under root.
    add(add<Movie>(root.get()), "twin")->setProperty("later", true);
    QQuickItem *plate = add(root.get(), "plate");
    add(plate, "backdrop");
    add(plate, "label");
    return root;
}

} // namespace

class tst_MovieParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void named_data();
    void named();
    void ofType();
    void walkIsBounded_data();
    void walkIsBounded();
    void childAt_data();
    void childAt();
};

void tst_MovieParts::named_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent"); // the found item's parent; empty when none is found
    QTest::newRow("direct child") << "box"
                                  << "root";
    QTest::newRow("two timelines deep") << "deep"
                                        << "inner";
    QTest::newRow("nested timeline itself") << "inner"
                                            << "outer";
    // A plain Item is itself a candidate, but its children are not searched: box can be found,
    // hidden cannot.
    QTest::newRow("inside a plain container") << "hidden"
                                              << "";
    // The search covers what lies below the starting item, never that item itself.
    QTest::newRow("the root's own name") << "root"
                                         << "";
    QTest::newRow("missing") << "absent"
                             << "";
    QTest::newRow("the earlier twin, in child order") << "twin"
                                                      << "root";
}

void tst_MovieParts::named()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    const auto root = tree();
    QQuickItem *found = MovieParts::named(root.get(), name);
    if (parent.isEmpty()) {
        QCOMPARE(found, nullptr);
        return;
    }
    QVERIFY(found);
    QCOMPARE(found->objectName(), name);
    QCOMPARE(found->parentItem()->objectName(), parent);
    // An undeclared, unset property reads back as an invalid QVariant, so this holds only for the
    // twin without the mark.
    QVERIFY(!found->property("later").isValid());
}

void tst_MovieParts::ofType()
{
    const auto root = tree();
    // root is a Movie too, yet the first match must be outer, the first Movie below it.
    QCOMPARE(MovieParts::ofType(root.get(), &Movie::staticMetaObject)->objectName(), QStringLiteral("outer"));
    QCOMPARE(MovieParts::ofType(root.get(), &QQuickItem::staticMetaObject)->objectName(), QStringLiteral("box"));
    QCOMPARE(MovieParts::ofType(root.get(), &QTimer::staticMetaObject), nullptr);
    QCOMPARE(MovieParts::ofType(root.get(), nullptr), nullptr);
    QCOMPARE(MovieParts::named(nullptr, QStringLiteral("box")), nullptr);
}

void tst_MovieParts::walkIsBounded_data()
{
    QTest::addColumn<int>("depth"); // timelines nested above the named part
    QTest::addColumn<int>("before"); // unnamed items the walk meets before it
    QTest::addColumn<bool>("found");
    QTest::newRow("deep, within the limit") << MovieParts::MaxDepth << 0 << true;
    QTest::newRow("deeper than the limit") << MovieParts::MaxDepth + 1 << 0 << false;
    // With MaxItems - 1 fillers, the named part is item number MaxItems, the last one still
    // examined.
    QTest::newRow("many items, the last one within the limit") << 0 << MovieParts::MaxItems - 1 << true;
    QTest::newRow("more items than the limit") << 0 << MovieParts::MaxItems << false;
    // The one nested Movie uses up a place: 1 + (MaxItems - 1) fillers makes MaxItems, so the part
    // comes one too late.
    QTest::newRow("the limit counts nested items too") << 1 << MovieParts::MaxItems - 1 << false;
}

void tst_MovieParts::walkIsBounded()
{
    QFETCH(int, depth);
    QFETCH(int, before);
    QFETCH(bool, found);
    Movie root;
    QQuickItem *parent = &root;
    for (int i = 0; i < depth; ++i)
        parent = add<Movie>(parent);
    for (int i = 0; i < before; ++i)
        add(parent);
    // Added last, so the walk meets the fillers, its earlier siblings, first.
    add(parent, "part");
    QCOMPARE(MovieParts::named(&root, QStringLiteral("part")) != nullptr, found);
}

void tst_MovieParts::childAt_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 0 << "backdrop";
    QTest::newRow("second: a state display's text") << 1 << "label";
    QTest::newRow("past the last") << 2 << "";
    QTest::newRow("negative") << -1 << "";
}

void tst_MovieParts::childAt()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    const auto root = tree();
    QQuickItem *plate = MovieParts::named(root.get(), QStringLiteral("plate"));
    QVERIFY(plate);
    QQuickItem *child = MovieParts::childAt(plate, index);
    // A null child becomes a null QString, which compares equal to the empty name in the
    // out-of-range rows.
    QCOMPARE(child ? child->objectName() : QString(), name);
    QCOMPARE(MovieParts::childAt(nullptr, 0), nullptr);
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after the definition.
QTEST_MAIN(tst_MovieParts)
#include "tst_movieparts.moc"
