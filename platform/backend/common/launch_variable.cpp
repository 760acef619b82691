#include "platform/backend/common/launch_variable.h"

#include <cstdlib>
#include <utility>

namespace platform {

LaunchVariable::LaunchVariable(char const* name) : name_(name) {
    if (char const* const value = std::getenv(name); value != nullptr) {
        value_ = value;
    }
}

std::string LaunchVariable::take() {
    if (!value_.empty()) {
        unsetenv(name_);
    }
    return std::exchange(value_, {});
}

}  // namespace platform
