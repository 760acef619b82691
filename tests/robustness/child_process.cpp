/*
 * Forks a child to run the work and carries its string back through a pipe, while the exit status
 * tells how the child ended. The parent drains the pipe first and reaps the child afterwards, then
 * turns an unclean status into words.
 */
#include "tests/robustness/child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#if SAUTELON_ROBUSTNESS_SANITIZE
#include <sanitizer/lsan_interface.h>
#endif

namespace robustness {

namespace {

// Tells a leak from other exits; work that itself exits with 23 would be reported as a leak.
constexpr int kLeakStatus = 23;

void WriteAll(int fd, std::string const& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        // A pipe may take only part of the data, so the rest is offered again from `done`.
        ssize_t const n = write(fd, data.data() + done, data.size() - done);
        if (n <= 0) {
            return;
        }
        done += std::size_t(n);
    }
}

// Reads until end of file, which comes once every copy of the pipe's write end is closed. A signal
// merely restarts the read.
std::string ReadAll(int fd) {
    std::string data;
    char buffer[4096];
    for (;;) {
        ssize_t const n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            data.append(buffer, std::size_t(n));
        } else if (n == 0 || errno != EINTR) {
            return data;
        }
    }
}

std::string DescribeStatus(int status) {
    if (WIFSIGNALED(status)) {
        int const signal = WTERMSIG(status);
        return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
    }
    if (WEXITSTATUS(status) == kLeakStatus) {
        return "leaks found by LeakSanitizer (report above)";
    }
    return "exit status " + std::to_string(WEXITSTATUS(status));
}

}  // namespace

ChildResult RunInChild(std::function<std::string()> const& work, std::chrono::seconds limit,
                       bool quiet) {
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    // Without this flush, text still buffered at the fork would exist in both processes and could
    // be printed twice.
    std::fflush(nullptr);
    pid_t const pid = fork();
    if (pid < 0) {
        throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        close(fds[0]);
        if (quiet) {
            int const null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
        }
        // SIGALRM's default action kills the child. A limit of 0 would set no alarm at all.
        alarm(static_cast<unsigned>(limit.count()));
        WriteAll(fds[1], work());
        close(fds[1]);
#if SAUTELON_ROBUSTNESS_SANITIZE
        // Leaving with _exit skips LeakSanitizer's check at exit: run it here.
        if (__lsan_do_recoverable_leak_check() != 0) {
            _exit(kLeakStatus);
        }
#endif
        std::fflush(nullptr);
        _exit(0);
    }
    // While the parent held this end open, ReadAll would never see end of file.
    close(fds[1]);
    ChildResult result;
    // Reading must precede waitpid: a child whose result overfills the pipe blocks in write until
    // someone reads.
    result.output = ReadAll(fds[0]);
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.exited_cleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!result.exited_cleanly) {
        result.death = DescribeStatus(status);
    }
    return result;
}

}  // namespace robustness
