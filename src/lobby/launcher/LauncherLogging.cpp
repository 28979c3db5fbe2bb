#include "LauncherLogging.h"

Q_LOGGING_CATEGORY(lcLauncher, "ql.launcher")
