/*
 * Turns the program's arguments into a TourCommand or a one-line error, and builds the help text
 * from the same option table. ParseCommandLine walks the arguments from left to right; an option
 * is looked up in kOptions and its function writes into a shared ParseState, while a free argument
 * is only stored. Whatever depends on the final mode, the free square and the use of --size, is
 * judged after the walk, so options may come in any order. Each helper returns its problem as
 * text, empty meaning success, and the first problem ends the parse.
 */
#include "tools/command_line.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/text/escaped_text.h"
#include "tools/path_separators.h"
#include "tools/square_name.h"

namespace {

using platform::text::quoted;

constexpr std::string_view kSquareForms = "SQUARE is a number 0..63 or a name a1..h8";

// Lives for one ParseCommandLine call. Its views point into the caller's arguments and must not
// outlive them.
struct ParseState {
    TourCommand command;
    std::string_view sModeOption;  // the option that chose the mode, if any
    std::string_view sSizeOption;  // --size, once it has been given
    // Optional rather than just empty, because an empty argument still counts as a given square
    // and must be refused as one.
    std::optional<std::string_view> sPositional;
};

// Applies one option and its value (empty for an option without one); returns the problem,
// or nothing when the option was taken.
using ApplyOption = std::string (*)(ParseState&, std::string_view sOption, std::string_view sValue);

// One option of the command line: its name, its value, its help and what it does.
struct CommandOption {
    std::string_view sName;
    std::string_view sValueName;  // empty when the option takes no value
    std::string_view sUsageTail;  // what may follow the option and its value
    bool bInSummary;              // false for an option that only modifies another
    std::string_view sHelp;
    ApplyOption pfnApply;
};

// "-1" and "-" are (bad) squares; "-x" and "--xyz" are options.
bool LooksLikeOption(std::string_view sArg) {
    return sArg.size() > 1 && sArg[0] == '-' && !('0' <= sArg[1] && sArg[1] <= '9');
}

// The mode is a template parameter so that each instance is a plain function that fits the
// pfnApply pointer in kOptions.
template <TourMode eMode>
std::string SelectMode(ParseState& state, std::string_view sOption, std::string_view) {
    // Tested before the general conflict, so that "--stats --stats" is reported as a repetition
    // and "--stats --help" as a combination.
    if (state.sModeOption == sOption) {
        return quoted(sOption) + " given twice";
    }
    if (!state.sModeOption.empty()) {
        return quoted(sOption) + " cannot be combined with " + quoted(state.sModeOption);
    }
    state.sModeOption = sOption;
    state.command.eMode = eMode;
    return {};
}

// Leaves nSquare as it was when the text is no square.
std::string ReadSquare(std::string_view sText, int& nSquare) {
    const std::optional<int> nParsed = ParseSquare(sText);
    if (!nParsed) {
        return "bad square " + quoted(sText);
    }
    nSquare = *nParsed;
    return {};
}

template <TourMode eMode>
std::string SelectModeOfSquare(ParseState& state, std::string_view sOption,
                               std::string_view sValue) {
    // The mode comes first: on a conflict the value is not looked at, and the conflict is what
    // gets reported.
    std::string sProblem = SelectMode<eMode>(state, sOption, sValue);
    return sProblem.empty() ? ReadSquare(sValue, state.command.nSquare) : sProblem;
}

// A name that can only be a folder's: it ends with a separator, or its last part is "." or "..".
bool NamesAFolder(std::string_view sPath) {
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // its last part. For "a/b/" the last separator is at 3 and substr(4) is empty, which marks a
    // folder.
    const std::string_view sLast = sPath.substr(sPath.find_last_of(kPathSeparators) + 1);
    return sLast.empty() || sLast == "." || sLast == "..";
}

std::string ReadPictureFile(std::string_view sOption, std::string_view sText, std::string& sFile) {
    // Refusing option-like text catches a forgotten name: "--png --size 512" would otherwise write
    // to a file called "--size". A lone "-" passes, and a file "-x" can still be given as "./-x".
    if (sText.empty() || LooksLikeOption(sText)) {
        return "option " + quoted(sOption) + " needs a FILE, not " + quoted(sText);
    }
    if (NamesAFolder(sText)) {
        return "option " + quoted(sOption) + " needs a FILE, and " + quoted(sText) +
               " names a folder";
    }
    // Copied into a string, so the finished command does not depend on the arguments.
    sFile = sText;
    return {};
}

template <TourMode eMode>
std::string SelectModeOfFile(ParseState& state, std::string_view sOption, std::string_view sValue) {
    std::string sProblem = SelectMode<eMode>(state, sOption, sValue);
    return sProblem.empty() ? ReadPictureFile(sOption, sValue, state.command.sPictureFile)
                            : sProblem;
}

std::string ReadPictureSide(ParseState& state, std::string_view sOption, std::string_view sValue) {
    if (!state.sSizeOption.empty()) {
        return quoted(sOption) + " given twice";
    }
    state.sSizeOption = sOption;
    const char* pEnd = sValue.data() + sValue.size();
    int nSide = 0;
    const std::from_chars_result result = std::from_chars(sValue.data(), pEnd, nSide);
    // from_chars stops at the first character that is no digit, so the end check refuses "512px";
    // empty or overflowing text sets ec.
    if (result.ec != std::errc() || result.ptr != pEnd || nSide < kMinPictureSide ||
        nSide > kMaxPictureSide) {
        return "bad size " + quoted(sValue) + ", PIXELS is " + std::to_string(kMinPictureSide) +
               ".." + std::to_string(kMaxPictureSide);
    }
    state.command.nPictureSide = nSide;
    return {};
}

static_assert(kMinPictureSide == 256 && kMaxPictureSide == 4096 && kDefaultPictureSide == 512,
              "the help of --size states the accepted sides");
constexpr std::string_view kPictureTail = "[--size PIXELS] [SQUARE]";

// The order here is the order in the usage line and the help. An empty value name makes
// TakeArgument consume no value. --size stays out of the summary because kPictureTail already
// shows it after --png and --svg.
constexpr CommandOption kOptions[] = {
    {"--order", "SQUARE", "", true, "print the 64 squares in tour order",
     SelectModeOfSquare<TourMode::kOrder>},
    {"--trace", "SQUARE", "", true,
     "print every display hook call of the search: show SQUARE MOVE, clear SQUARE",
     SelectModeOfSquare<TourMode::kTrace>},
    {"--stats", "", "", true, "print one line of search counts for each start square 0..63",
     SelectMode<TourMode::kStats>},
    {"--png", "FILE", kPictureTail, true,
     "draw the tour from SQUARE (default 0) as a PNG picture into FILE (- for standard output)",
     SelectModeOfFile<TourMode::kPng>},
    {"--svg", "FILE", kPictureTail, true, "the same as an SVG picture",
     SelectModeOfFile<TourMode::kSvg>},
    {"--size", "PIXELS", "", false,
     "with --png or --svg: the side of the picture, 256..4096 (default 512)", ReadPictureSide},
    {"--help", "", "", true, "print this help", SelectMode<TourMode::kHelp>},
    {"--version", "", "", true, "print the version", SelectMode<TourMode::kVersion>},
};

// Whether a free SQUARE is allowed. --order and --trace take theirs as the option's value, so
// another one is refused.
bool TakesSquare(TourMode eMode) {
    return eMode == TourMode::kBoard || eMode == TourMode::kPng || eMode == TourMode::kSvg;
}

bool DrawsPicture(TourMode eMode) {
    return eMode == TourMode::kPng || eMode == TourMode::kSvg;
}

// Only whole names match: "--size=512" is an unknown option.
const CommandOption* FindOption(std::string_view sName) {
    for (const CommandOption& option : kOptions) {
        if (option.sName == sName) {
            return &option;
        }
    }
    return nullptr;
}

std::string OptionForm(const CommandOption& option) {
    std::string sForm(option.sName);
    if (!option.sValueName.empty()) {
        sForm.append(" ").append(option.sValueName);
    }
    return sForm;
}

std::string HelpLine(std::string sForm, std::string_view sHelp) {
    constexpr std::size_t kHelpColumn = 16;
    // Pads to 16 characters, but keeps at least two spaces after a longer form: "--order SQUARE"
    // has 14, giving 16.
    sForm.resize(std::max(sForm.size() + 2, kHelpColumn), ' ');
    return "  " + sForm + std::string(sHelp) + "\n";
}

std::string UsageSummary() {
    std::string sSummary = std::string(kToolName) + " [SQUARE]";
    for (const CommandOption& option : kOptions) {
        if (option.bInSummary) {
            sSummary.append(" | ").append(OptionForm(option));
            if (!option.sUsageTail.empty()) {
                sSummary.append(" ").append(option.sUsageTail);
            }
        }
    }
    return sSummary;
}

std::string ErrorLine(std::string_view sProblem) {
    return std::string(kToolName) + ": " + std::string(sProblem) + "; usage: " + UsageSummary() +
           "; " + std::string(kSquareForms);
}

// Takes args[i] and, for an option with a value, the argument after it.
std::string TakeArgument(ParseState& state, std::span<const std::string_view> args,
                         std::size_t& i) {
    const std::string_view sArg = args[i];
    if (!LooksLikeOption(sArg)) {
        if (state.sPositional) {
            return "unexpected argument " + quoted(sArg);
        }
        // Not parsed yet, since a later option may choose a mode that takes no square, as in "5
        // --stats".
        state.sPositional = sArg;
        return {};
    }
    const CommandOption* pOption = FindOption(sArg);
    if (!pOption) {
        return "unknown option " + quoted(sArg);
    }
    std::string_view sValue;
    if (!pOption->sValueName.empty()) {
        if (i + 1 == args.size()) {
            return "option " + quoted(sArg) + " needs a " + std::string(pOption->sValueName);
        }
        // Advances the caller's index, so the loop skips the value. The value is taken even if it
        // looks like an option; judging it is left to pfnApply.
        sValue = args[++i];
    }
    return pOption->pfnApply(state, sArg, sValue);
}

}  // namespace

CommandLine ParseCommandLine(std::span<const std::string_view> args) {
    ParseState state;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string sProblem = TakeArgument(state, args, i);
        if (!sProblem.empty()) {
            return {{}, ErrorLine(sProblem)};
        }
    }
    if (state.sPositional) {
        const std::string sProblem = TakesSquare(state.command.eMode)
                                         ? ReadSquare(*state.sPositional, state.command.nSquare)
                                         : "unexpected argument " + quoted(*state.sPositional);
        if (!sProblem.empty()) {
            return {{}, ErrorLine(sProblem)};
        }
    }
    // Checked after the loop so that "--size 300 --png a.png" is accepted with the size first.
    if (!state.sSizeOption.empty() && !DrawsPicture(state.command.eMode)) {
        return {{}, ErrorLine("'--size' goes only with '--png' or '--svg'")};
    }
    return {state.command, {}};
}

std::string UsageText() {
    std::string sText = "usage: " + UsageSummary() + "\n\n";
    sText += HelpLine("[SQUARE]",
                      "print the board of move numbers of the tour from SQUARE "
                      "(default 0), row 7 first");
    // Unlike the summary, this lists every option, --size included.
    for (const CommandOption& option : kOptions) {
        sText += HelpLine(OptionForm(option), option.sHelp);
    }
    sText += "\n" + std::string(kSquareForms) + " (a1 = 0, h1 = 7, a8 = 56, h8 = 63).\n";
    return sText;
}
