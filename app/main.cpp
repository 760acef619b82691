// The program's entry point: its windows go to the display that SAUTELON_BACKEND names, or to the
// first one reachable when it names none.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend/open_display.h"
#include "platform/framework/cwinapp.h"

namespace {

// The companion that works without a display, named when none could be opened.
constexpr char const* kConsoleCompanion = "sautelon-tour";

std::string file_name(std::string_view path) {
    std::size_t const slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

int main(int, char** argv) {
    std::string const program = file_name(argv[0]);
    char const* const forced = std::getenv("SAUTELON_BACKEND");
    std::optional<platform::DisplayKind> const kind =
        platform::display_kind_named(forced ? forced : "");
    if (!kind) {
        std::fprintf(stderr, "%s: SAUTELON_BACKEND=%s names no display backend\n", program.c_str(),
                     forced);
        return 1;
    }
    platform::OpenedDisplay const opened = platform::open_display(*kind, argv[0]);
    switch (opened.problem) {
        case platform::OpenedDisplay::Problem::none:
            return platform::run_application(*opened.backend);
        case platform::OpenedDisplay::Problem::unusable:
            std::fprintf(stderr, "%s: %s\n", program.c_str(), opened.detail.c_str());
            return 1;
        case platform::OpenedDisplay::Problem::unreachable:
            std::fprintf(stderr,
                         "%s: needs a graphical display, and none could be opened (%s); %s works "
                         "without one\n",
                         program.c_str(), opened.detail.c_str(), kConsoleCompanion);
            return 1;
    }
    return 1;
}
