/*
 * Turns the command line and two environment values into plain result structs, and builds the help
 * and version texts. Nothing here prints or exits: a refusal travels back as one finished line in
 * the error field, which main writes to stderr before it returns its exit code. Outside values are
 * quoted or escaped on their way into that line, but the program name goes in as given, so the
 * caller escapes it first.
 */
#include "app/program_options.h"

#include "platform/device_scale.h"
#include "platform/text/escaped_text.h"
#include "resources/version.h"

ProgramOptions parse_program_options(std::string_view program, std::span<char* const> args) {
    if (args.empty()) {
        return {};
    }
    std::string_view const first = args.front();
    if (args.size() == 1 && first == "--help") {
        return {ProgramRequest::help, {}};
    }
    if (args.size() == 1 && first == "--version") {
        return {ProgramRequest::version, {}};
    }
    // A lone known option has already returned, so a known first argument here means a second one
    // exists and args[1] is in range. Both "--help foo" and "foo --help" report foo; "--help
    // --version" reports --version.
    std::string_view const unexpected = first == "--help" || first == "--version" ? args[1] : first;
    return {ProgramRequest::refused,
            std::string(program) + ": unexpected argument " + platform::text::quoted(unexpected) +
                "; usage: " + std::string(program) + " [--help | --version]"};
}

DisplayOptions parse_display_options(std::string_view program, char const* backend,
                                     char const* scale) {
    DisplayOptions options;
    // An unset variable is looked up as the empty name, the same as one set to nothing.
    std::optional<platform::DisplayKind> const kind =
        platform::display_kind_named(backend ? backend : "");
    if (!kind) {
        options.error = std::string(program) +
                        ": SAUTELON_BACKEND=" + platform::text::escaped(backend) +
                        " names no display backend";
        return options;
    }
    options.kind = *kind;
    // Unset and empty both skip the parse and leave the scale without a value, which stands for
    // the desktop's scale.
    if (scale != nullptr && *scale != '\0') {
        options.scale = platform::parse_scale(scale);
        if (!options.scale) {
            options.error = std::string(program) +
                            ": SAUTELON_SCALE=" + platform::text::escaped(scale) +
                            " is no scale; give a number from 1 to 4, such as 1.5 or 2";
        }
    }
    return options;
}

std::string program_help(std::string_view program, std::string_view companion) {
    std::string const name(program);
    // Output lines end only at \n, not where a literal ends: "then " and "replays\n" print on one
    // line.
    return "usage: " + name +
           " [--help | --version]\n"
           "\n"
           "Finds a knight's tour of the 8 x 8 chessboard from the square you choose, then "
           "replays\n"
           "it in a window, one move every 600 ms.\n"
           "\n"
           "In the window:\n"
           "  a click on a box        chooses the start square\n"
           "  START                   searches the tour and replays it; with Affichage TR ticked,\n"
           "                          shows the search itself instead\n"
           "  PROGRESS                replays the last tour again\n"
           "  RESET                   empties the board\n"
           "  right click, Shift+F10  the system menu, with the About box (also Menu, Alt+Space)\n"
           "  Tab, Shift+Tab          move between the buttons and the check box\n"
           "  Space                   presses the focused button, ticks the check box\n"
           "  Escape, Alt+F4          end the program\n"
           "\n"
           "Environment: SAUTELON_BACKEND=wayland or x11 forces a display; SAUTELON_SCALE=1..4\n"
           "sets the window's scale.\n"
           "\n"
           "Without a display: " +
           std::string(companion) +
           " prints and draws tours; see its --help.\n"
           "Manual pages: man 6 sautelon, man 6 sautelon-tour.\n";
}

std::string program_version(std::string_view program) {
    return std::string(program) + " " + resources::version_text() + "\n";
}
