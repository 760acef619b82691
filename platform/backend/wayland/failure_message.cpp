/*
 * Builds the closing error line from the most specific facts given: a protocol error's code and
 * object, else the escaped log text, else the system's words for the error number.
 */
#include "platform/backend/wayland/failure_message.h"

#include <cerrno>
#include <cstring>

#include "platform/text/escaped_text.h"

namespace platform::wayland {

std::string failure_message(std::string_view program, ConnectionFailure const& failure) {
    std::string line(program);
    std::string const said =
        failure.said.empty() ? std::string() : ": " + text::escaped(failure.said);
    // Code 3 on object 7 of wl_surface gives "protocol error 3 on wl_surface@7".
    if (failure.error == EPROTO) {
        line += ": the Wayland compositor ended the connection: protocol error " +
                std::to_string(failure.code) + " on " +
                (failure.interface != nullptr ? failure.interface : "an object") + "@" +
                std::to_string(failure.object) + said;
    } else if (!said.empty()) {
        line += ": the Wayland compositor ended the connection" + said;
    } else {
        // Error 0 would read as success, so EPIPE's text replaces it.
        line += ": lost the connection to the Wayland compositor (" +
                std::string(std::strerror(failure.error != 0 ? failure.error : EPIPE)) + ")";
    }
    return line;
}

}  // namespace platform::wayland
