/*
 * Names a program after the last part of its path: "/usr/bin/editor" gives "editor" and "Editor",
 * while an empty path or one ending in a slash gives two empty names.
 */
#include "platform/backend/common/window_class.h"

#include <cctype>

namespace platform {

WindowClass window_class_for(std::string_view program_path) {
    std::size_t const slash = program_path.rfind('/');
    std::string instance(slash == std::string_view::npos ? program_path
                                                         : program_path.substr(slash + 1));
    std::string name = instance;
    if (!name.empty()) {
        name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    }
    return {std::move(instance), std::move(name)};
}

}  // namespace platform
