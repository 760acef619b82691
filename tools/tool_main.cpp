/*
 * Parses the arguments, runs the command on a stream over the standard output's descriptor and
 * turns the outcome into an exit status; messages go to the standard error.
 */
#include "tools/tool_main.h"

#include <cstring>
#include <iostream>

#include "tools/command_line.h"
#include "tools/descriptor_buffer.h"
#include "tools/tour_commands.h"

namespace {

// The standard output's descriptor on every platform.
constexpr int kStandardOutput = 1;

}  // namespace

int ToolMain(std::span<const std::string_view> args) {
    const CommandLine commandLine = ParseCommandLine(args);
    if (!commandLine.sError.empty()) {
        std::cerr << commandLine.sError << '\n';
        return 2;
    }
    CDescriptorBuffer outputBuffer(kStandardOutput);
    std::ostream out(&outputBuffer);
    const int nExitCode = RunTourCommand(commandLine.command, out, std::cerr);
    // Output may wait in the buffer until now, so a write error replaces the command's own exit
    // code.
    if (const int nError = outputBuffer.Finish()) {
        std::cerr << kToolName << ": cannot write the standard output: " << std::strerror(nError)
                  << '\n';
        return 1;
    }
    return nExitCode;
}
