/*
 * Defines the logging category that the launcher's messages go through.
 */
#include "LauncherLogging.h"

Q_LOGGING_CATEGORY(lcLauncher, "quaylight.launcher")
