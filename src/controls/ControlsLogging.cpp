/*
 * Defines the logging category that filter rules address as "quaylight.controls".
 */
#include "ControlsLogging.h"

Q_LOGGING_CATEGORY(lcControls, "quaylight.controls")
