#pragma once

#include "transport/WireClassRegistration.h"

// Enters the classes of a registry's list that the alias table does not
// hold yet, each with its codec hooks. An alias already taken keeps its
// class: start-up registration (or a game's own class) is never replaced
// by building a client.
void registerMissingAliases(const QList<WireClassRegistration::WireClass> &classes);
// The game-server registry's list, entered whenever a game-server client is built.
void registerGameServerAliases();
// The launch-channel registry's list, entered whenever a launch-channel client is built.
void registerLaunchChannelAliases();
