#pragma once

#include <QString>
#include <QVariantMap>

class GameMovie;

// Fills the game's type registry from one loaded type module. Keys entered
// before an error stay; the caller fails the load on the error.
namespace TypeRegistry {

// "games/slots/fruit/sounds.swf" -> "slots_fruit_sounds"; empty with *error
// for a URL of fewer than three pieces or one that climbs above its root.
QString registryId(const QString &moduleUrl, QString *error);

// Returns false with *error at the first failure.
bool fill(QVariantMap &registry, const GameMovie &movie, const QString &moduleUrl, QString *error);

} // namespace TypeRegistry
