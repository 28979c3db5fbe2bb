/*
 * Defines the category behind the shell's log lines, which logging rules address as
 * "quaylight.shell".
 */
#include "ShellLogging.h"

Q_LOGGING_CATEGORY(lcShell, "quaylight.shell")
