// Counts a process's calls of malloc, calloc, realloc and aligned allocations, and the bytes they
// ask for, when preloaded (LD_PRELOAD); on SIGTERM it writes "ALLOCATIONS BYTES" as one line to
// the file that ALLOCATION_COUNTS names and ends the process. bench/x11_allocations.sh preloads
// it into the program and its floor, which bench_x11_start ends with SIGTERM once their first
// frame is on the screen.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

std::atomic<unsigned long long> allocations{0};
std::atomic<unsigned long long> bytes{0};

void count(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    bytes.fetch_add(size, std::memory_order_relaxed);
}

// Async-signal-safe: the line is formatted into a buffer on the stack and written at once.
void write_counts(int /*signal*/) {
    char const* const path = std::getenv("ALLOCATION_COUNTS");
    if (path != nullptr) {
        char line[64];
        int const length =
            std::snprintf(line, sizeof line, "%llu %llu\n", allocations.load(), bytes.load());
        int const fd = open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0 && length > 0) {
            (void)!write(fd, line, std::size_t(length));
            close(fd);
        }
    }
    _exit(0);
}

[[gnu::constructor]] void install() {
    struct sigaction action {};
    action.sa_handler = write_counts;
    sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
    count(size);
    return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) {
    count(n * size);
    return __libc_calloc(n, size);
}

void* realloc(void* pointer, std::size_t size) {
    count(size);
    return __libc_realloc(pointer, size);
}

void* memalign(std::size_t alignment, std::size_t size) {
    count(size);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** pointer, std::size_t alignment, std::size_t size) {
    count(size);
    *pointer = __libc_memalign(alignment, size);
    return *pointer != nullptr ? 0 : ENOMEM;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    count(size);
    return __libc_memalign(alignment, size);
}

}  // extern "C"
