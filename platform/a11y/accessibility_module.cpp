#include "platform/a11y/accessibility_module.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace platform::a11y {

namespace {

bool is_socket(std::string const& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

bool bus_reachable() {
    char const* const no_bridge = std::getenv("NO_AT_BRIDGE");
    if (no_bridge != nullptr && std::string_view(no_bridge) == "1") {
        return false;
    }
    for (char const* name : {"AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"}) {
        char const* const value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    // Without an address, the session bus is the user's runtime socket when there is one.
    char const* const runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr && *runtime != '\0' && is_socket(std::string(runtime) + "/bus");
}

std::unique_ptr<AccessibilityModule> AccessibilityModule::load(Backend& backend,
                                                               std::string const& application_name,
                                                               std::string const& module_path) {
    if (!bus_reachable()) {
        return nullptr;
    }
    // The module stays loaded until the program ends: the object types it registers with GLib
    // cannot be unregistered.
    void* const module = dlopen(module_path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    auto const start =
        module != nullptr
            ? reinterpret_cast<platform_a11y_start_t>(dlsym(module, "platform_a11y_start"))
            : nullptr;
    auto const stop =
        module != nullptr
            ? reinterpret_cast<platform_a11y_stop_t>(dlsym(module, "platform_a11y_stop"))
            : nullptr;
    if (start == nullptr || stop == nullptr) {
        std::fprintf(stderr,
                     "accessibility: cannot load %s (%s); screen readers will not see "
                     "the program\n",
                     module_path.c_str(), dlerror());
        return nullptr;
    }
    void* const instance = start(&backend, application_name.c_str());
    if (instance == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<AccessibilityModule>(new AccessibilityModule(instance, stop));
}

AccessibilityModule::~AccessibilityModule() {
    stop_(instance_);
}

std::string module_path_beside_program(std::string const& relative) {
    std::error_code error;
    std::filesystem::path const program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path(".") : program.parent_path()) / relative;
}

}  // namespace platform::a11y
