#include <unistd.h>

#include <csignal>
#include <cstring>
#include <iostream>
#include <string_view>
#include <vector>

#include "tools/command_line.h"
#include "tools/descriptor_buffer.h"
#include "tools/tour_commands.h"

int main(int argc, char** argv) {
    // A reader that leaves (a pipe, a FIFO) makes the failed write return EPIPE, which is
    // reported in one line with status 1, instead of ending the tool silently.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const CommandLine commandLine = ParseCommandLine(args);
    if (!commandLine.sError.empty()) {
        std::cerr << commandLine.sError << '\n';
        return 2;
    }
    CDescriptorBuffer outputBuffer(STDOUT_FILENO);
    std::ostream out(&outputBuffer);
    const int nExitCode = RunTourCommand(commandLine.command, out, std::cerr);
    if (const int nError = outputBuffer.Finish()) {
        std::cerr << kToolName << ": cannot write the standard output: " << std::strerror(nError)
                  << '\n';
        return 1;
    }
    return nExitCode;
}
