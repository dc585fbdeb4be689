// Preloaded into a program under test (LD_PRELOAD), makes one allocation of memory fail on a thread
// other than the main one: the Nth such allocation of the process, N given by
// KIVRA_TEST_FAIL_ALLOCATION. With KIVRA_TEST_FAIL_ALLOCATION_RANK set, only in the cluster rank of that
// number (OMPI_COMM_WORLD_RANK). Every other allocation is served by malloc. With
// KIVRA_TEST_COUNT_ALLOCATIONS naming a file, the number of allocations made on other threads than the
// main one is written there when the program ends (in a cluster rank, to that name followed by a dot and
// the rank's number).
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

long failingAllocation() {
    const char* n = std::getenv("KIVRA_TEST_FAIL_ALLOCATION");
    if (!n) return 0;
    const char* rank = std::getenv("KIVRA_TEST_FAIL_ALLOCATION_RANK");
    const char* ownRank = std::getenv("OMPI_COMM_WORLD_RANK");
    if (rank && (!ownRank || std::strcmp(rank, ownRank) != 0)) return 0;
    return std::atol(n);
}

const long failing = failingAllocation();
std::atomic<long> counted{0};

bool onMainThread() {
    return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid();
}

bool failsNow() {
    if (onMainThread()) return false;
    return counted.fetch_add(1) + 1 == failing;
}

void* allocate(std::size_t size) {
    if (failsNow()) throw std::bad_alloc();
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    return p;
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    if (failsNow()) throw std::bad_alloc();
    const auto align = static_cast<std::size_t>(alignment);
    void* p = std::aligned_alloc(align, (size + align - 1) / align * align);
    if (!p) throw std::bad_alloc();
    return p;
}

// Writes the count at the end of the program.
struct CountReport {
    ~CountReport() {
        const char* path = std::getenv("KIVRA_TEST_COUNT_ALLOCATIONS");
        if (!path) return;
        std::string name = path;
        if (const char* rank = std::getenv("OMPI_COMM_WORLD_RANK")) name += std::string(".") + rank;
        if (std::FILE* f = std::fopen(name.c_str(), "w")) {
            std::fprintf(f, "%ld\n", counted.load());
            std::fclose(f);
        }
    }
} countReport;

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
// Who asks without exceptions copes with no memory (std::stable_sort's buffer): never failed, not counted.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
