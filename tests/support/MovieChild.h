#pragma once

#include "platform/movies/MovieLoader.h"

#include <QObject>
#include <QString>

// A loaded movie's object by its name, the root included, for tests that
// look inside a movie (the launcher itself never looks up by name).
inline QObject *movieChild(const MovieLoader &loader, const QString &name)
{
    QObject *root = loader.root();
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    return root->findChild<QObject *>(name);
}
