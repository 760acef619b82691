// The program's entry point: --help and --version answer on the standard output; otherwise its
// windows go to the display that SAUTELON_BACKEND names, or to the first one reachable when it
// names none, at the scale that SAUTELON_SCALE gives, or the desktop's when it gives none.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

#include "app/program_options.h"
#include "platform/a11y/accessibility_module.h"
#include "platform/backend/open_display.h"
#include "platform/framework/run_application.h"
#include "platform/gdi/gdi.h"
#include "platform/text/escaped_text.h"
#include "platform/user/first_frame.h"

namespace {

// The companion that works without a display, named when none could be opened.
constexpr char const* kConsoleCompanion = "sautelon-tour";
// The Debian package of the fonts the program asks for, named when no font at all is installed.
constexpr char const* kFontPackage = "fonts-liberation";
// What assistive technology calls the application.
constexpr char const* kAccessibleName = "Sautelon";

std::string file_name(std::string_view path) {
    std::size_t const slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The companion's full name when it is installed beside this program, else its bare name.
std::string companion_path() {
    std::error_code error;
    std::filesystem::path const self = std::filesystem::read_symlink("/proc/self/exe", error);
    std::filesystem::path const beside = self.parent_path() / kConsoleCompanion;
    return !error && std::filesystem::exists(beside, error) ? beside.string() : kConsoleCompanion;
}

// Writes the text to the standard output; 0 when all of it was written, else one line and 1.
int print(std::string const& program, std::string const& text) {
    bool const written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) != 0 || !written) {
        std::fprintf(stderr, "%s: cannot write to the standard output\n", program.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// Every value from outside that a message repeats (the program's name, an argument, an environment
// variable, a display's name) is escaped: one line stays one line, and no escape sequence reaches
// the terminal.
int main(int argc, char** argv) {
    using platform::text::escaped;
    // A connection whose other end is gone (the X server shut down, the accessibility bus, a
    // closed standard output) fails its write with EPIPE, which ends the program with one line,
    // instead of killing it silently.
    std::signal(SIGPIPE, SIG_IGN);
    std::string const program = escaped(file_name(argv[0]));
    ProgramOptions const options = parse_program_options(
        program, std::span<char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
    switch (options.request) {
        case ProgramRequest::help:
            return print(program, program_help(program, companion_path()));
        case ProgramRequest::version:
            return print(program, program_version(program));
        case ProgramRequest::refused:
            std::fprintf(stderr, "%s\n", options.error.c_str());
            return 2;
        case ProgramRequest::window:
            break;
    }
    // Fontconfig sets itself up while the display is opened.
    platform::gdi::begin_font_setup();
    DisplayOptions const display = parse_display_options(program, std::getenv("SAUTELON_BACKEND"),
                                                         std::getenv("SAUTELON_SCALE"));
    if (!display.error.empty()) {
        std::fprintf(stderr, "%s\n", display.error.c_str());
        return 1;
    }
    // The backends name their windows, and their own messages, after the program.
    platform::OpenedDisplay const opened =
        platform::open_display(display.kind, escaped(argv[0]), display.scale);
    switch (opened.problem) {
        case platform::OpenedDisplay::Problem::none: {
            if (!platform::gdi::any_font_installed()) {
                std::fprintf(stderr,
                             "%s: no font is installed (fontconfig lists none); install %s\n",
                             program.c_str(), kFontPackage);
                return 1;
            }
            // Loading the module and joining the bus would hold the first frame back: they wait
            // until the board is on the screen, and the module then finds it there.
            std::unique_ptr<platform::a11y::AccessibilityModule> accessibility;
            platform::user::after_first_frame([&accessibility, &opened] {
                accessibility = platform::a11y::AccessibilityModule::load(
                    *opened.backend, kAccessibleName,
                    platform::a11y::module_path_beside_program(ACCESSIBILITY_MODULE));
            });
            int const code = platform::run_application(*opened.backend);
            platform::user::after_first_frame({});  // it never ran if no window was shown
            return code;
        }
        case platform::OpenedDisplay::Problem::unusable:
            std::fprintf(stderr, "%s: %s\n", program.c_str(), escaped(opened.detail).c_str());
            return 1;
        case platform::OpenedDisplay::Problem::unreachable:
            std::fprintf(stderr,
                         "%s: needs a graphical display, and none could be opened (%s); %s works "
                         "without one\n",
                         program.c_str(), escaped(opened.detail).c_str(), kConsoleCompanion);
            return 1;
    }
    return 1;
}
