// The C library's allocator interposed: the test executable's malloc, calloc,
// realloc and the aligned allocations come before the library's for every
// caller in the process (operator new, Qt's containers and strings, SQLite),
// note the largest request of the watched thread, and hand the request to
// the library's own allocator, whose free releases it.
#include "allocationprobe.h"

#include <cerrno>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {

thread_local bool tWatching = false;
thread_local std::size_t tLargest = 0;

void note(std::size_t bytes) {
    if (tWatching && bytes > tLargest) tLargest = bytes;
}

}  // namespace

namespace allocationprobe {

Watch::Watch() {
    tLargest = 0;
    tWatching = true;
}

Watch::~Watch() { tWatching = false; }

std::size_t Watch::largest() const { return tLargest; }

}  // namespace allocationprobe

extern "C" {

void* malloc(std::size_t bytes) {
    note(bytes);
    return __libc_malloc(bytes);
}

void* calloc(std::size_t count, std::size_t size) {
    note(count * size);
    return __libc_calloc(count, size);
}

void* realloc(void* p, std::size_t bytes) {
    note(bytes);
    return __libc_realloc(p, bytes);
}

void* memalign(std::size_t alignment, std::size_t bytes) {
    note(bytes);
    return __libc_memalign(alignment, bytes);
}

void* aligned_alloc(std::size_t alignment, std::size_t bytes) {
    note(bytes);
    return __libc_memalign(alignment, bytes);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t bytes) {
    note(bytes);
    void* p = __libc_memalign(alignment, bytes);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

}  // extern "C"
