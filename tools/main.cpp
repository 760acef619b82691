#include <string_view>
#include <vector>

#include "tools/tool_main.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    return ToolMain(args);
}
