// The companion's arguments: NUL-separated arguments are parsed; the result is a command within
// range, or one line that says why and what is accepted.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/fuzz_check.h"
#include "tools/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    // A NUL at the end still opens one last, empty argument, so "a\0" gives "a" and "". The test
    // on size makes an empty input mean no arguments instead of one empty one.
    for (std::size_t nStart = 0; nStart <= input.size() && size > 0;) {
        // Without a further NUL, find() returns npos and min() turns that into the end of the
        // input. For "a\0b", nStart goes 0, 2, 4 and the loop stops past size 3.
        const std::size_t nEnd = std::min(input.find('\0', nStart), input.size());
        args.push_back(input.substr(nStart, nEnd - nStart));
        nStart = nEnd + 1;
    }
    const CommandLine result = ParseCommandLine(args);
    if (!result.sError.empty()) {
        FUZZ_CHECK(result.sError.starts_with(std::string(kToolName) + ": "));
        FUZZ_CHECK(!HasControlCharacter(result.sError));
        return 0;
    }
    const TourCommand& command = result.command;
    FUZZ_CHECK(0 <= command.nSquare && command.nSquare < 64);
    FUZZ_CHECK(kMinPictureSide <= command.nPictureSide && command.nPictureSide <= kMaxPictureSide);
    const bool bPicture = command.eMode == TourMode::kPng || command.eMode == TourMode::kSvg;
    // A picture mode and a file name come together or not at all, which also makes back() below
    // valid.
    FUZZ_CHECK(bPicture == !command.sPictureFile.empty());
    FUZZ_CHECK(!bPicture || command.sPictureFile.back() != '/');
    return 0;
}
