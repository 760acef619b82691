// Work that the program's first frame does not need waits until that frame is on the screen, so
// that the window shows sooner; the windows it may want to see exist by then.
#pragma once

#include <functional>

namespace platform::user {

// `action` runs once, the first time the layer waits for input: its first window has been shown
// and presented by then, whatever the display. A later call replaces an action that has not run
// yet; an empty one leaves none.
void after_first_frame(std::function<void()> action);

}  // namespace platform::user
