/*
 * Spawns a program without waiting for it, and reads a process's memory figure from /proc.
 */
#include "bench/started_program.h"

#include <fcntl.h>
#include <spawn.h>

#include <cstdlib>
#include <fstream>

namespace bench {

pid_t start_program(std::string const& program, char* const* argv, char* const* env) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Applied in the child only; the caller's standard output is untouched.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int const error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, env);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly, and pid is unspecified after a failure.
    return error == 0 ? pid : -1;
}

double resident_mib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmRSS:")) {
            // The figure is in kB, and strtod stops at the unit: 51200 kB gives 50.
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
        }
    }
    return 0;
}

}  // namespace bench
