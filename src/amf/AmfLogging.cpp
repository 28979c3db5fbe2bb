/*
 * Defines the logging category under which the AMF code reports.
 */
#include "AmfLogging.h"

Q_LOGGING_CATEGORY(lcAmf, "quaylight.amf")
