/*
 * Replaces the global new and delete operators so that each of them ends in Allocate or Release,
 * which sit on malloc and free and keep two running totals. CurrentAllocationCount hands out both
 * totals, and a caller takes the difference of two readings.
 */
#include "tests/engine/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

long g_nAllocations = 0;
long g_nReleases = 0;

void* Allocate(std::size_t nSize) {
    ++g_nAllocations;
    // malloc(0) may return null, which would look like exhausted memory, so a request for 0 bytes
    // asks for 1.
    if (void* p = std::malloc(nSize ? nSize : 1)) {
        return p;
    }
    throw std::bad_alloc();
}

void Release(void* p) {
    // Deleting null is legal and frees nothing, so it does not count as a release.
    if (p) {
        ++g_nReleases;
        std::free(p);
    }
}

}  // namespace

AllocationCount CurrentAllocationCount() {
    return {g_nAllocations, g_nReleases};
}

void* operator new(std::size_t nSize) {
    return Allocate(nSize);
}

void* operator new[](std::size_t nSize) {
    return Allocate(nSize);
}

void* operator new(std::size_t nSize, const std::nothrow_t&) noexcept {
    try {
        return Allocate(nSize);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t nSize, const std::nothrow_t& tag) noexcept {
    return operator new(nSize, tag);
}

void operator delete(void* p) noexcept {
    Release(p);
}

void operator delete[](void* p) noexcept {
    Release(p);
}

void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}

void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
    Release(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept {
    Release(p);
}
