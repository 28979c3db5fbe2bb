/*
 * Defines the logging category that filter rules address as "quaylight.interprocess".
 */
#include "InterprocessLogging.h"

Q_LOGGING_CATEGORY(lcInterprocess, "quaylight.interprocess")
