// The program a start-up benchmark times: started with its standard output on /dev/null, and its
// resident memory read while it runs.
#pragma once

#include <sys/types.h>

#include <string>

namespace bench {

// Starts `program` with `argv` (null-terminated, argv[0] first) and `env`; -1 when it cannot be
// started.
pid_t start_program(std::string const& program, char* const* argv, char* const* env);

// The resident memory of the running process `pid`, in MiB; 0 when it cannot be read.
double resident_mib(pid_t pid);

}  // namespace bench
