/*
 * Defines the logging category that the lobby code's messages share.
 */
#include "LobbyLogging.h"

Q_LOGGING_CATEGORY(lcLobby, "quaylight.lobby")
