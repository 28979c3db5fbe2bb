/*
 * Defines the logging categories, each switched by its own name.
 */
#include "transport/TransportLogging.h"

Q_LOGGING_CATEGORY(lcRemoting, "quaylight.transport.remoting")
Q_LOGGING_CATEGORY(lcMessaging, "quaylight.transport.messaging")
