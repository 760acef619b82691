// The messages of the window program and of its companion when the values they repeat (an
// argument, an environment variable, a display's name, the program's own name) hold control
// characters: each message is one line, with every such character escaped and none raw.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/escaped_text.h"
#include "platform/text/utf8.h"
#include "tests/tools/temp_folder.h"
#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;
namespace utf8 = platform::utf8;

// A name for the program with control characters in it, as a link to the program would give.
constexpr char kOddName[] = "sau\x1b[31mtelon\n";

struct MessageCase {
    const char* szWhat;
    const char* szProgram;  // SAUTELON_PATH or SAUTELON_TOUR_PATH
    bool bOddName;          // started through a link named kOddName
    std::vector<std::string> args;
    std::map<std::string, std::optional<std::string>> environment;
    int nExitCode;
    std::vector<std::string> pieces;  // what the line must hold, escaped
};

// No display to reach, whatever the test's environment has.
const std::map<std::string, std::optional<std::string>> kNoDisplay = {
    {"DISPLAY", std::nullopt},
    {"WAYLAND_DISPLAY", std::nullopt},
    {"SAUTELON_BACKEND", std::nullopt},
    {"SAUTELON_SCALE", std::nullopt}};

std::map<std::string, std::optional<std::string>> NoDisplayAnd(
    std::map<std::string, std::optional<std::string>> changes) {
    changes.insert(kNoDisplay.begin(), kNoDisplay.end());
    return changes;
}

// clang-format off
const MessageCase kCases[] = {
    {"unexpected argument", SAUTELON_PATH, false, {"--x\x1b[2J"}, kNoDisplay, 2,
     {"sautelon: unexpected argument '--x\\x1b[2J'"}},
    {"argument after --help", SAUTELON_PATH, false, {"--help", "\n\t"}, kNoDisplay, 2,
     {"unexpected argument '\\n\\t'"}},
    {"SAUTELON_BACKEND", SAUTELON_PATH, false, {},
     NoDisplayAnd({{"SAUTELON_BACKEND", "x\x1b]0;title\a"}}), 1,
     {"SAUTELON_BACKEND=x\\x1b]0;title\\x07 names no"}},
    {"SAUTELON_BACKEND, C1 control and a byte that is no UTF-8", SAUTELON_PATH, false, {},
     NoDisplayAnd({{"SAUTELON_BACKEND", "\xc2\x9b" "2J\xff\xc3\xa9"}}), 1,
     {"SAUTELON_BACKEND=\\xc2\\x9b2J\\xff\xc3\xa9 names no"}},
    {"SAUTELON_SCALE", SAUTELON_PATH, false, {}, NoDisplayAnd({{"SAUTELON_SCALE", "2\n3"}}), 1,
     {"SAUTELON_SCALE=2\\n3 is no scale"}},
    {"DISPLAY", SAUTELON_PATH, false, {},
     NoDisplayAnd({{"SAUTELON_BACKEND", "x11"}, {"DISPLAY", "\x1b[2J:0\r"}}), 1,
     {"DISPLAY=\\x1b[2J:0\\x0d"}},
    {"WAYLAND_DISPLAY and DISPLAY", SAUTELON_PATH, false, {},
     NoDisplayAnd({{"WAYLAND_DISPLAY", "w\ny"}, {"DISPLAY", "\t:9"}}), 1,
     {"WAYLAND_DISPLAY=w\\ny", "DISPLAY=\\t:9"}},
    {"program name, unexpected argument", SAUTELON_PATH, true, {"\x7f"}, kNoDisplay, 2,
     {"sau\\x1b[31mtelon\\n: unexpected argument '\\x7f'; usage: sau\\x1b[31mtelon\\n ["}},
    {"program name, SAUTELON_SCALE", SAUTELON_PATH, true, {},
     NoDisplayAnd({{"SAUTELON_SCALE", "\x1b"}}), 1,
     {"sau\\x1b[31mtelon\\n: SAUTELON_SCALE=\\x1b is"}},
    {"program name, no display", SAUTELON_PATH, true, {}, kNoDisplay, 1,
     {"sau\\x1b[31mtelon\\n: needs a graphical display"}},
    {"companion: bad square", SAUTELON_TOUR_PATH, false, {"a\x1b[2J"}, {}, 2,
     {"bad square 'a\\x1b[2J'"}},
    {"companion: unknown option", SAUTELON_TOUR_PATH, false, {"--\t\x1b"}, {}, 2,
     {"unknown option '--\\t\\x1b'"}},
    {"companion: bad size", SAUTELON_TOUR_PATH, false, {"--svg", "-", "--size", "1\n2"}, {}, 2,
     {"bad size '1\\n2'"}},
    {"companion: picture file in a missing folder", SAUTELON_TOUR_PATH, false,
     {"--png", "/nonexistent\x1b]0;t\a/x\n.png"}, {}, 1,
     {"cannot write '/nonexistent\\x1b]0;t\\x07/x\\n.png'"}},
    {"companion: program name", SAUTELON_TOUR_PATH, true, {"\x1b"}, {}, 2,
     {"sautelon-tour: bad square '\\x1b'"}},
};
// clang-format on

// Why the text is not one line of printable, well-formed text; empty when it is.
std::string WhyNotOneLine(const std::string& sText) {
    if (sText.empty() || sText.back() != '\n') {
        return "does not end with a newline";
    }
    const std::string sLine = sText.substr(0, sText.size() - 1);
    for (std::size_t nAt = 0; nAt < sLine.size();) {
        const utf8::Decoded decoded = utf8::decode(sLine, nAt);
        const char32_t code = decoded.code;
        if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
            return "holds control character " + std::to_string(code) + " at " + std::to_string(nAt);
        }
        if (code == utf8::kReplacement && sLine.compare(nAt, 3, "\xEF\xBF\xBD") != 0) {
            return "holds a byte that is no UTF-8 at " + std::to_string(nAt);
        }
        nAt += decoded.length;
    }
    return {};
}

TEST(ProgramMessages, ValuesWithControlCharactersGiveOneEscapedLine) {
    const CTempFolder folder;
    const fs::path oddWindowProgram = folder.Path() / "window" / kOddName;
    const fs::path oddCompanion = folder.Path() / "companion" / kOddName;
    for (const fs::path& link : {oddWindowProgram, oddCompanion}) {
        fs::create_directory(link.parent_path());
    }
    fs::create_symlink(SAUTELON_PATH, oddWindowProgram);
    fs::create_symlink(SAUTELON_TOUR_PATH, oddCompanion);
    for (const MessageCase& c : kCases) {
        RunOptions options;
        options.environment = c.environment;
        const bool bWindow = std::string_view(c.szProgram) == SAUTELON_PATH;
        options.sProgram = !c.bOddName ? c.szProgram
                           : bWindow   ? oddWindowProgram.string()
                                       : oddCompanion.string();
        const ToolRun run = RunTool(c.args, options);
        // Shown escaped, so that a failure does not drive the terminal either.
        const std::string sShown = platform::text::escaped(run.sErr);
        EXPECT_EQ(run.nExitCode, c.nExitCode) << c.szWhat << ": " << sShown;
        EXPECT_EQ(WhyNotOneLine(run.sErr), "") << c.szWhat << ": " << sShown;
        for (const std::string& sPiece : c.pieces) {
            EXPECT_NE(run.sErr.find(sPiece), std::string::npos)
                << c.szWhat << ": " << sShown << " lacks " << sPiece;
        }
    }
}

}  // namespace
