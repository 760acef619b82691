// Startup notification: a launcher that starts the program with DESKTOP_STARTUP_ID shows that it
// is starting (a busy pointer, a task bar entry) until the program says, with a "remove" message
// for that id on the root window, that its first window is up.
#pragma once

#include <X11/Xlib.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/x11/x11_atoms.h"

namespace platform::x11 {

// The server time of the launching event that the id carries after its last "_TIME"; 0 (no
// time) when it carries none.
std::uint32_t startup_time(std::string_view id);

// remove: ID="…", the id quoted, its quotes and backslashes escaped.
std::string startup_remove_message(std::string_view id);

// The message cut as the protocol carries it: 20 bytes a client message, the text ended by a
// NUL, the last piece padded with NULs.
std::vector<std::array<char, 20>> startup_message_pieces(std::string_view message);

// Sends the message to whoever listens on the root window (PropertyChangeMask): the first piece
// as _NET_STARTUP_INFO_BEGIN, the others as _NET_STARTUP_INFO, each from `sender`, a window of
// ours.
void send_startup_message(Display* display, Window root, Window sender, Atoms const& atoms,
                          std::string_view message);

}  // namespace platform::x11
