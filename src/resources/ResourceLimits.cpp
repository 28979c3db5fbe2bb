/*
 * Keeps the size cap in one process-wide variable, so a new value affects only checks that read it
 * afterwards.
 */
#include "resources/ResourceLimits.h"

namespace {
constexpr qint64 DefaultMaxFileBytes = qint64(256) * 1024 * 1024;
qint64 g_maxFileBytes = DefaultMaxFileBytes;
} // namespace

namespace ResourceLimits {

qint64 maxFileBytes()
{
    return g_maxFileBytes;
}

void setMaxFileBytes(qint64 bytes)
{
    g_maxFileBytes = bytes > 0 ? bytes : DefaultMaxFileBytes;
}

} // namespace ResourceLimits
