/*
 * Reads the number of allocated heap bytes from whichever allocator the build uses, and tells
 * whether that number is exact enough to compare.
 */
#include "tests/robustness/heap_in_use.h"

#include <cstdlib>
#include <string_view>

#if SAUTELON_ROBUSTNESS_SANITIZE
// The sanitizer runtime's count; GCC installs no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace robustness {

std::size_t HeapInUse() {
#if SAUTELON_ROBUSTNESS_SANITIZE
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

bool HeapCountIsExact() {
#if SAUTELON_ROBUSTNESS_SANITIZE
    return true;
#else
    // glibc reads this variable when the process starts, so it has to be set beforehand; here it
    // is only looked up.
    char const* tunables = std::getenv("GLIBC_TUNABLES");
    return tunables != nullptr &&
           std::string_view(tunables).find("glibc.malloc.tcache_count=0") != std::string_view::npos;
#endif
}

}  // namespace robustness
