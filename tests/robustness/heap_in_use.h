// Bytes of heap memory in use, as the allocator counts them: glibc's, or the sanitizer's
// allocator in the sanitizer build, which glibc's count does not see.
#pragma once

#include <cstddef>

namespace robustness {

std::size_t HeapInUse();

// glibc counts the blocks in its per-thread cache as in use, though they are free: the count is
// exact only with that cache switched off (GLIBC_TUNABLES=glibc.malloc.tcache_count=0, which
// CTest sets for these tests). The sanitizer's count is always exact.
bool HeapCountIsExact();
inline constexpr char kExactHeapSetting[] = "GLIBC_TUNABLES=glibc.malloc.tcache_count=0";

}  // namespace robustness
