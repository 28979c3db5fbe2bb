#include "FakeRuntimeFacts.h"

// Everything lives in the header; this file keeps the fixture's pair whole.
