/*
 * Defines the logging category that filter rules address as quaylight.resources.
 */
#include "resources/ResourcesLogging.h"

Q_LOGGING_CATEGORY(lcResources, "quaylight.resources")
