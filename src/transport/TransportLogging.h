#pragma once

#include <QLoggingCategory>

// The game-server client and the remoting service.
Q_DECLARE_LOGGING_CATEGORY(lcRemoting)
// The launch channel and the connection layer under both clients.
Q_DECLARE_LOGGING_CATEGORY(lcMessaging)
