#include <iostream>
#include <string_view>
#include <vector>

#include "tools/command_line.h"
#include "tools/tour_commands.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const CommandLine commandLine = ParseCommandLine(args);
    if (!commandLine.sError.empty()) {
        std::cerr << commandLine.sError << '\n';
        return 2;
    }
    return RunTourCommand(commandLine.command, std::cout, std::cerr);
}
