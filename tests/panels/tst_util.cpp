/*
 * Builds small trees of plain items and Movies and checks how Util searches them. The search tests
 * the descendants of the root but not the root itself, goes depth first in child order, and enters
 * Movies while passing over what lies inside plain items. It gives up beyond a set nesting depth
 * or number of items. A lookup by child index is checked on the same tree.
 */
#include "lobby/panels/Util.h"
#include "platform/movies/Movie.h"

#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// Makes an item under the parent and returns it, so calls can be nested, the inner one making the
// outer item. The constructor argument sets both the visual parent and the owner, so deleting the
// root frees the whole tree.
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
    // Both twins have the same name, so a dynamic property marks the second one and lets a test
    // tell which of them was found.
    add(add<Movie>(root.get()), "twin")->setProperty("later", true);
    QQuickItem *plate = add(root.get(), "plate");
    add(plate, "backdrop");
    add(plate, "label");
    return root;
}

} // namespace

class tst_Util : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findControlByName_data();
    void findControlByName();
    void findControlByClass();
    void walkIsBounded_data();
    void walkIsBounded();
    void childAt_data();
    void childAt();
};

void tst_Util::findControlByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent"); // the found item's parent; empty when none is found
    QTest::newRow("direct child") << "box"
                                  << "root";
    QTest::newRow("two timelines deep") << "deep"
                                        << "inner";
    QTest::newRow("nested timeline itself") << "inner"
                                            << "outer";
    // The box itself can be found, as the first row shows, but the search does not look inside it.
    QTest::newRow("inside a plain container") << "hidden"
                                              << "";
    QTest::newRow("the root's own name") << "root"
                                         << "";
    QTest::newRow("missing") << "absent"
                             << "";
    QTest::newRow("the earlier twin, in child order") << "twin"
                                                      << "root";
}

void tst_Util::findControlByName()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    const auto root = tree();
    QQuickItem *found = Util::findControlByName(root.get(), name);
    if (parent.isEmpty()) {
        QCOMPARE(found, nullptr);
        return;
    }
    QVERIFY(found);
    QCOMPARE(found->objectName(), name);
    QCOMPARE(found->parentItem()->objectName(), parent);
    // An unset dynamic property reads as an invalid QVariant, so this fails if the search returns
    // the later twin.
    QVERIFY(!found->property("later").isValid());
}

void tst_Util::findControlByClass()
{
    const auto root = tree();
    QCOMPARE(Util::findControlByClass(root.get(), &Movie::staticMetaObject)->objectName(), QStringLiteral("outer"));
    // Nearly everything here is a QQuickItem, so this returns the very first child, which shows
    // that plain items are tested even though they are not entered.
    QCOMPARE(Util::findControlByClass(root.get(), &QQuickItem::staticMetaObject)->objectName(), QStringLiteral("box"));
    QCOMPARE(Util::findControlByClass(root.get(), &QTimer::staticMetaObject), nullptr);
    // A null class and, below, a null root both give null, so callers need not check either first.
    QCOMPARE(Util::findControlByClass(root.get(), nullptr), nullptr);
    QCOMPARE(Util::findControlByName(nullptr, QStringLiteral("box")), nullptr);
}

void tst_Util::walkIsBounded_data()
{
    QTest::addColumn<int>("depth"); // timelines nested above the named part
    QTest::addColumn<int>("before"); // unnamed items the walk meets before it
    QTest::addColumn<bool>("found");
    // The part lies under MaxDepth nested Movies, the deepest place the search still reaches. One
    // Movie more hides it.
    QTest::newRow("deep, within the limit") << Util::MaxDepth << 0 << true;
    QTest::newRow("deeper than the limit") << Util::MaxDepth + 1 << 0 << false;
    // The part counts as well: MaxItems - 1 items before it make it number MaxItems, the last one
    // looked at.
    QTest::newRow("many items, the last one within the limit") << 0 << Util::MaxItems - 1 << true;
    QTest::newRow("more items than the limit") << 0 << Util::MaxItems << false;
    // One Movie, MaxItems - 1 items and the part make MaxItems + 1, so the part is missed although
    // its own level holds just MaxItems. The count runs over the whole walk and does not restart
    // in a nested Movie.
    QTest::newRow("the limit counts nested items too") << 1 << Util::MaxItems - 1 << false;
}

void tst_Util::walkIsBounded()
{
    QFETCH(int, depth);
    QFETCH(int, before);
    QFETCH(bool, found);
    Movie root;
    QQuickItem *parent = &root;
    for (int i = 0; i < depth; ++i)
        parent = add<Movie>(parent);
    // The fillers go into the innermost Movie ahead of the part, because child order decides what
    // the walk meets first.
    for (int i = 0; i < before; ++i)
        add(parent);
    add(parent, "part");
    QCOMPARE(Util::findControlByName(&root, QStringLiteral("part")) != nullptr, found);
}

void tst_Util::childAt_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::newRow("first") << 0 << "backdrop";
    QTest::newRow("second: a state display's text") << 1 << "label";
    QTest::newRow("past the last") << 2 << "";
    QTest::newRow("negative") << -1 << "";
}

void tst_Util::childAt()
{
    QFETCH(int, index);
    QFETCH(QString, name);
    const auto root = tree();
    // The plate is a plain item, so the name search finds it but not its children. childAt() is
    // the way to reach those, by position from 0.
    QQuickItem *plate = Util::findControlByName(root.get(), QStringLiteral("plate"));
    QVERIFY(plate);
    QQuickItem *child = Util::childAt(plate, index);
    // A null child becomes an empty name, which is what the rows outside the range expect.
    QCOMPARE(child ? child->objectName() : QString(), name);
    QCOMPARE(Util::childAt(nullptr, 0), nullptr);
}

QTEST_MAIN(tst_Util)
#include "tst_util.moc"
