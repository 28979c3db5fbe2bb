/*
 * Defines the Qt logging category under which lcFoundation messages are filtered.
 */
#include "FoundationLogging.h"

Q_LOGGING_CATEGORY(lcFoundation, "quaylight.foundation")
