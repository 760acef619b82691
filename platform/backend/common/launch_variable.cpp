/*
 * Copies an environment variable at construction and gives it away once; the name is kept as a
 * pointer, so it must outlive the object.
 */
#include "platform/backend/common/launch_variable.h"

#include <cstdlib>
#include <utility>

namespace platform {

LaunchVariable::LaunchVariable(char const* name) : name_(name) {
    if (char const* const text = std::getenv(name); text != nullptr) {
        value_ = text;
    }
}

std::string LaunchVariable::take() {
    if (!value_.empty()) {
        unsetenv(name_);
    }
    return std::exchange(value_, {});
}

}  // namespace platform
