#include "Util.h"

#include "platform/movies/Movie.h"

#include <functional>

namespace {

QQuickItem *search(const Movie *movie, const std::function<bool(const QQuickItem *)> &matches, int depth)
{
    // A display tree deeper than this is not a movie anyone made by hand.
    if (!movie || depth > 256)
        return nullptr;
    const QList<QQuickItem *> children = movie->childItems();
    for (QQuickItem *child : children) {
        if (matches(child))
            return child;
        if (auto *nested = qobject_cast<const Movie *>(child)) {
            if (QQuickItem *found = search(nested, matches, depth + 1))
                return found;
        }
    }
    return nullptr;
}

} // namespace

QQuickItem *Util::findControlByName(const Movie *root, const QString &name)
{
    return search(root, [&name](const QQuickItem *item) { return item->objectName() == name; }, 0);
}

QQuickItem *Util::findControlByClass(const Movie *root, const QMetaObject *type)
{
    if (!type)
        return nullptr;
    return search(root, [type](const QQuickItem *item) { return item->metaObject()->inherits(type); }, 0);
}
