/*
 * Defines the logging category under which the sound code reports.
 */
#include "SoundLogging.h"

Q_LOGGING_CATEGORY(lcSound, "quaylight.sound")
