// What the process does when its connection to the X server breaks (the server shut down or
// killed, the connection reset under it): one line on standard error, and status 1.
#pragma once

#include <string>

namespace platform::x11 {

// Makes Xlib's end of a broken connection say so in one line that begins with `program`, for
// every connection of the process.
void end_on_lost_connection(std::string program);

}  // namespace platform::x11
