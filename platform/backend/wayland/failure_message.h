// The one line that ends the program when its connection to the compositor fails. What the
// compositor said reaches it through libwayland's log and is escaped: a compositor's text can
// neither break the line nor drive the terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::wayland {

struct ConnectionFailure {
    int error = 0;                    // the display's error number (EPROTO: a protocol error)
    std::uint32_t code = 0;           // of a protocol error
    char const* interface = nullptr;  // of a protocol error's object, when known
    std::uint32_t object = 0;         // its id
    std::string_view said;            // libwayland's last log line, maybe empty
};

std::string failure_message(std::string_view program, ConnectionFailure const& failure);

}  // namespace platform::wayland
