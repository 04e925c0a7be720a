// The program's operator new and delete, on malloc and free as the library's
// own, noting the largest request of the watched thread.
#include "allocationprobe.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool tWatching = false;
thread_local std::size_t tLargest = 0;

void* allocate(std::size_t bytes) {
    if (tWatching && bytes > tLargest) tLargest = bytes;
    if (void* p = std::malloc(bytes ? bytes : 1)) return p;
    throw std::bad_alloc();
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

void* operator new(std::size_t bytes) { return allocate(bytes); }
void* operator new[](std::size_t bytes) { return allocate(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
