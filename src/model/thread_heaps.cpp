#include "model/thread_heaps.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kivra {

void reserveThreadHeaps() {
#if defined(__GLIBC__)
    // Reserved address space, not memory: pages count only once they are written.
    constexpr int HeapStep = 32 << 20;
    mallopt(M_TOP_PAD, HeapStep);
#endif
}

}  // namespace kivra
