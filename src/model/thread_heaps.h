#pragma once

namespace kivra {

// Sets the memory allocator of the process up for threads that allocate side by side, as the workers
// of a simulation do when they start: the heap of each thread is reserved in one large step, and kept
// at that size when freed memory goes back to the system, instead of growing page by page. Every
// such step changes the memory map of the process under one lock, so threads growing their heaps
// at once queue on it. Call once, first thing in main().
void reserveThreadHeaps();

}  // namespace kivra
