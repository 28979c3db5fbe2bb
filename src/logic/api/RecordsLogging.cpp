/*
 * Defines the logging category that raiseInScript() writes to when no engine holds the object.
 */
#include "RecordsLogging.h"

Q_LOGGING_CATEGORY(lcRecords, "quaylight.records")
