#include "RecordsLogging.h"

Q_LOGGING_CATEGORY(lcRecords, "ql.records")
