#pragma once

// Sets the C library's heap up for what the launcher does all through a
// game's load: download, decryption and cache buffers of 100 KB to a few MB,
// made and freed many times over.
//
// glibc maps each block of 128 KB and more on its own and hands it back when
// freed, and trims the heap's top as soon as a little is free; every next
// download then pays for fresh zeroed pages again, on the event loop's thread.
// Here such blocks come from the heap up to MappedBlockBytes, and the top is
// kept up to KeptTopBytes. A no-op with any other C library.
namespace HeapTuning {
inline constexpr int MappedBlockBytes = 4 * 1024 * 1024;
inline constexpr int KeptTopBytes = 8 * 1024 * 1024;

// Call once, first thing in main: before threads start allocating.
void applyForLargeBuffers();
} // namespace HeapTuning
