/*
 * Holds one process-wide pointer to the installed facts; a destroyed object clears it only if it
 * is still the one installed.
 */
#include "DisplayFacts.h"

namespace {
const DisplayFacts *g_installed = nullptr;
} // namespace

DisplayFacts::~DisplayFacts()
{
    if (g_installed == this)
        g_installed = nullptr;
}

const DisplayFacts *DisplayFacts::current()
{
    return g_installed;
}

void DisplayFacts::setCurrent(const DisplayFacts *facts)
{
    g_installed = facts;
}
