#pragma once

#include <QObject>
#include <QString>

// Whether the object's class, or a class it derives from, bears the alias
// (a game's own subclass of a record still counts as that record).
bool isWireClass(const QObject *object, const QString &alias);

#include "sylvara/client/api/WireClassRegistration.h"

// Enters the classes of a registry's list that the alias table does not
// hold yet. An alias already taken keeps its class: start-up registration
// (or a game's own class) is never replaced by building a client.
void registerMissingAliases(const QList<WireClassRegistration::WireClass> &classes);
// The game-server registry's list.
void registerGameServerAliases();

class NamedEnum;

// The shared constant of the game server's Method enumeration with this
// name (read through the alias table, as the wire does), or null.
NamedEnum *gameServerMethod(const QString &name);
