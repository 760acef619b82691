// The framework's look at keyboard input before the dialog manager: PreTranslateMessage of the
// objects of the message's window and of its parents, innermost first, up to its top-level
// window. Internal to platform/framework.
#pragma once

namespace platform::framework {

// Hands the layer's keyboard messages to the objects from now on; once is enough.
void filter_messages();

}  // namespace platform::framework
