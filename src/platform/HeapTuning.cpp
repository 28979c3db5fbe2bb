#include "platform/HeapTuning.h"

#include <cstdlib> // tells which C library this is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace HeapTuning {
void applyForLargeBuffers()
{
#if defined(__GLIBC__)
    // Setting either turns glibc's own adjustment of both off, so both go.
    mallopt(M_MMAP_THRESHOLD, MappedBlockBytes);
    mallopt(M_TRIM_THRESHOLD, KeptTopBytes);
#endif
}
} // namespace HeapTuning
