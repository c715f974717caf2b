#include "MirvoApp/Base/HeapRelease.h"

// Any header of the C library says whether it is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace HeapRelease {

bool now() {
#if defined(__GLIBC__)
    // 0: keep no pad at the heaps' ends; glibc also returns the whole free pages within each heap.
    malloc_trim(0);
    return true;
#else
    return false;
#endif
}

} // namespace HeapRelease
