// Runs a piece of work in a child process, so that a crash, an abort or a sanitizer report ends
// the child only and is seen by the caller as a result.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace robustness {

struct ChildResult {
    bool exited_cleanly = false;  // the work returned and the child exited with status 0
    std::string output;           // what the work returned
    std::string death;            // otherwise: the signal or the exit status
};

// The child runs `work`, hands its result back through a pipe and leaves with _exit; it is killed
// once `limit` has passed. A quiet child writes nothing to the standard error stream.
ChildResult RunInChild(std::function<std::string()> const& work, std::chrono::seconds limit,
                       bool quiet = false);

}  // namespace robustness
