#include "platform/a11y/accessibility_module.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/a11y/bus_address.h"
#include "platform/text/escaped_text.h"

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
    // A bus whose socket is missing or refuses would cost the module's libraries for nothing.
    if (!bus_reachable() || !address_answers(named_bus_address())) {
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
        char const* const why = dlerror();
        std::fprintf(stderr,
                     "accessibility: cannot load %s (%s); screen readers will not see "
                     "the program\n",
                     text::escaped(module_path).c_str(),
                     text::escaped(why != nullptr ? why : "no reason given").c_str());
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

// Plain readlink: the path classes of the standard library cost a third of a megabyte of resident
// memory at every start, for one string.
std::string module_path_beside_program(std::string const& relative) {
    char program[4096];
    ssize_t const length = readlink("/proc/self/exe", program, sizeof program - 1);
    std::string const path(program, length > 0 ? static_cast<std::size_t>(length) : 0);
    std::size_t const slash = path.rfind('/');
    return (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/" + relative;
}

}  // namespace platform::a11y
