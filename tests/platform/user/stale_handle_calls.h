// Every window service that takes a window handle, as a table of calls that tell whether they
// refused the handle given. Shared by the window services' tests and the program's robustness
// tests, which give it their own handles.
#pragma once

#include <functional>
#include <ostream>
#include <vector>

#include "platform/user/user.h"

namespace test {

struct StaleHandleCall {
    char const* name;
    std::function<bool(HWND)> refused;  // makes the call, true when it was refused
    bool takes_null = false;            // null is a valid argument of the call
};

inline void PrintTo(StaleHandleCall const& call, std::ostream* out) {
    *out << call.name;
}

// `control` is the id of a control of the windows tested (GetDlgItem, the check box calls);
// `runs_owned_dialog` runs a dialog owned by the handle and is true when it ran, owned by nobody.
std::vector<StaleHandleCall> StaleHandleCalls(int control,
                                              std::function<bool(HWND)> runs_owned_dialog);

}  // namespace test
