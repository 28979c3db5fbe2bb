#pragma once

#include <QtGlobal>

// Bounds on what a game server may hand the launcher: every game file is
// held in memory whole (it is decrypted in one piece), so its size is capped,
// and the XML documents are checked for size and depth before a tree is
// built from them.
namespace ResourceLimits {

// The largest game file, downloaded or served from the cache, in bytes
// (256 MiB unless set; a value of 0 or less restores that default).
qint64 maxFileBytes();
void setMaxFileBytes(qint64 bytes);

// A description or extra configuration larger than this is refused unread.
inline constexpr qint64 MaxXmlBytes = 16 * 1024 * 1024;
// Deeper element nesting than this is refused before any tree is built.
inline constexpr int MaxXmlDepth = 128;
// More elements, attributes and texts than this are refused before any tree
// is built: each node of a tree costs far more than its text.
inline constexpr qsizetype MaxXmlNodes = 50000;
// The most modules one description may list.
inline constexpr int MaxModules = 10000;

} // namespace ResourceLimits
