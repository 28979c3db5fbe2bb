#pragma once

// The network road lives in the platform layer; this name is kept for the
// code that still includes it from here.
#include "platform/NetworkAccess.h"
