/*
 * Both searches run the same bounded recursive walk and differ only in the test they hand it. One
 * item count is shared by all levels of a walk, so nesting cannot multiply the limit.
 */
#include "Util.h"

#include "platform/movies/Movie.h"

#include <functional>

namespace {

using Match = std::function<bool(const QQuickItem *)>;

struct Walk
{
    // Held by reference: each caller keeps its test in a local that outlives the walk.
    const Match &matches;
    int visited = 0;

    QQuickItem *search(const Movie *movie, int depth)
    {
        // The root's children are depth 0, so children at depth 256 are still searched.
        if (!movie || depth > Util::MaxDepth)
            return nullptr;
        const QList<QQuickItem *> children = movie->childItems();
        for (QQuickItem *child : children) {
            // Item 20000 is still tested; reaching one more ends the walk.
            if (++visited > Util::MaxItems)
                return nullptr;
            if (matches(child))
                return child;
            if (auto *nested = qobject_cast<const Movie *>(child)) {
                if (QQuickItem *found = search(nested, depth + 1))
                    return found;
                // Null from the nested search may also mean the limit was passed, which ends the
                // outer levels too.
                if (visited > Util::MaxItems)
                    return nullptr;
            }
        }
        return nullptr;
    }
};

} // namespace

QQuickItem *Util::findControlByName(const Movie *root, const QString &name)
{
    const Match matches = [&name](const QQuickItem *item) { return item->objectName() == name; };
    return Walk{matches}.search(root, 0);
}

QQuickItem *Util::findControlByClass(const Movie *root, const QMetaObject *type)
{
    if (!type)
        return nullptr;
    const Match matches = [type](const QQuickItem *item) { return item->metaObject()->inherits(type); };
    return Walk{matches}.search(root, 0);
}

QQuickItem *Util::childAt(const QQuickItem *item, int index)
{
    if (!item || index < 0)
        return nullptr;
    const QList<QQuickItem *> children = item->childItems();
    return index < children.size() ? children.at(index) : nullptr;
}
