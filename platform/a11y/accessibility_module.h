// Accessibility for a program, loaded only when it can serve: the accessible objects, ATK, its
// bridge and GLib live in a module that is loaded when the environment names a bus to join, so a
// program that runs without assistive technology loads none of their libraries.
#pragma once

#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace platform::a11y {

// True when the environment names a bus that the bridge would use without starting one: a
// session bus or an accessibility bus address, or the user's runtime bus socket; and
// NO_AT_BRIDGE is not 1.
bool bus_reachable();

class AccessibilityModule {
public:
    // Loads the module at `module_path` and joins the accessibility bus under the application's
    // name; the windows that exist already get their objects then. Null, having printed nothing,
    // when there is no bus to join or the bus does not answer; null with one line on the standard
    // error when the module cannot be loaded.
    static std::unique_ptr<AccessibilityModule> load(Backend& backend,
                                                     std::string const& application_name,
                                                     std::string const& module_path);
    ~AccessibilityModule();
    AccessibilityModule(AccessibilityModule const&) = delete;
    AccessibilityModule& operator=(AccessibilityModule const&) = delete;

private:
    using Stop = void (*)(void*);
    AccessibilityModule(void* instance, Stop stop) : instance_(instance), stop_(stop) {}

    void* instance_;
    Stop stop_;
};

// The path of a module installed at `relative` to the folder of the running program's file.
std::string module_path_beside_program(std::string const& relative);

}  // namespace platform::a11y

// The module's entry points.
extern "C" {
using platform_a11y_start_t = void* (*)(platform::Backend* backend, char const* application_name);
using platform_a11y_stop_t = void (*)(void* accessibility);
}
