#include <csignal>
#include <string_view>
#include <vector>

#include "tools/tool_main.h"

int main(int argc, char** argv) {
    // A reader that leaves (a pipe, a FIFO) makes the failed write return EPIPE, which is
    // reported in one line with status 1, instead of ending the tool silently.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return ToolMain(args);
}
