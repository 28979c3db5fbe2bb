#pragma once

#include <QLoggingCategory>

// The wire records and their record text.
Q_DECLARE_LOGGING_CATEGORY(lcRecords)
