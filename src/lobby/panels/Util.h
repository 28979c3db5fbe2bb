#pragma once

#include <QString>

class Movie;
class QMetaObject;
class QQuickItem;

// Searches a loaded movie's display tree, as MovieParts does: the children of
// a timeline movie in child order, depth first, descending only into timeline
// movies (other containers are opaque). The root itself is never a match.
class Util
{
public:
    static QQuickItem *findControlByName(const Movie *root, const QString &name);
    static QQuickItem *findControlByClass(const Movie *root, const QMetaObject *type);
};
