#include "Util.h"

#include "platform/movies/MovieParts.h"

QQuickItem *Util::findControlByName(const Movie *root, const QString &name)
{
    return MovieParts::named(root, name);
}

QQuickItem *Util::findControlByClass(const Movie *root, const QMetaObject *type)
{
    return MovieParts::ofType(root, type);
}
