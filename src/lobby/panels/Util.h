#pragma once

#include <QString>

class Movie;
class QMetaObject;
class QQuickItem;

// The parts of a downloaded movie that the launcher fills in (the panels'
// movies, the jackpot win clip). Such a movie is not ours: the one thing it
// agrees to is which children it names, by object name, and in which child
// its state displays hold their text. So this is the one place that looks
// them up, and the walk is bounded: the children of a timeline movie in
// child order, depth first, descending only into timeline movies (other
// containers are opaque), never testing the root itself, and stopping after
// a fixed number of items however the movie is built.
class Util
{
public:
    // The first item below root whose object name is name, or null.
    static QQuickItem *findControlByName(const Movie *root, const QString &name);
    // The first item below root that is a type (or a subtype of it), or null.
    static QQuickItem *findControlByClass(const Movie *root, const QMetaObject *type);
    // The display child at index of item (in paint order), or null.
    static QQuickItem *childAt(const QQuickItem *item, int index);

    // How far a search goes before it gives up.
    static constexpr int MaxDepth = 256;
    static constexpr int MaxItems = 20000;
};
