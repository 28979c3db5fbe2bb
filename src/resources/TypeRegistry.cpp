/*
 * Enters the types of one loaded movie into a map shared by several modules. fill() derives an id
 * from the module URL, takes the names listed under that id or else the movie's definition names,
 * and resolves each name into the map. Both functions write *error directly, so the pointer must
 * not be null.
 */
#include "resources/TypeRegistry.h"

#include "resources/GameMovieHost.h"
#include "utils/PathUtils.h"

namespace TypeRegistry {

QString registryId(const QString &moduleUrl, QString *error)
{
    const Checked<QString> canonical = PathUtils::canonicalizeUrl(moduleUrl);
    if (!canonical.ok()) {
        *error = canonical.error;
        return QString();
    }
    const QStringList pieces = canonical.value.split(u'/');
    if (pieces.size() < 3) {
        *error = QStringLiteral("Too short game url [") + canonical.value
                 + QStringLiteral("], can't get sound registry identifier!");
        return QString();
    }
    // Only the last three pieces count: a canonical "a/b/c/d.swf" gives "b_c_d".
    QString id = pieces.mid(pieces.size() - 3).join(u'_');
    const int dot = id.lastIndexOf(u'.');
    if (dot >= 0)
        id.truncate(dot);
    return id;
}

bool fill(QVariantMap &registry, const GameMovie &movie, const QString &moduleUrl, QString *error)
{
    const QString id = registryId(moduleUrl, error);
    if (id.isEmpty())
        return false;

    QStringList names;
    // A list that is present but empty is still used: nothing is entered and the fill succeeds.
    if (const std::optional<QStringList> listed = movie.soundRegistry(id)) {
        names = *listed;
    } else {
        const std::optional<QStringList> defined = movie.definitionNames(error);
        if (!defined)
            return false;
        names = *defined;
    }

    for (const QString &name : std::as_const(names)) {
        const QStringList pieces = name.split(u'$');
        const std::optional<QVariant> type = movie.resolve(name, error);
        if (!type)
            return false;
        QStringList keys;
        // "A$B$C" gives the keys "AB" and "AC", both holding the type resolved from the full name.
        if (pieces.size() >= 2) {
            for (int i = 1; i < pieces.size(); ++i)
                keys << pieces.first() + pieces.at(i);
        } else {
            keys << name;
        }
        for (const QString &key : std::as_const(keys)) {
            // A key held by nothing (a definition that was not a class) does not block.
            if (registry.value(key).isValid()) {
                *error = QStringLiteral("Duplicate found! type: ") + key + QStringLiteral("already loaded!");
                return false;
            }
            registry.insert(key, *type);
        }
    }
    return true;
}

} // namespace TypeRegistry
