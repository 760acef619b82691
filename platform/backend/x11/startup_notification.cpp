/*
 * Reads the time out of a launch id and builds and sends the message that ends the launch. The
 * text from startup_remove_message is meant for send_startup_message, which has it cut by
 * startup_message_pieces and sends the pieces in order.
 */
#include "platform/backend/x11/startup_notification.h"

#include <charconv>
#include <cstring>

namespace platform::x11 {

std::uint32_t startup_time(std::string_view id) {
    constexpr std::string_view kMark = "_TIME";
    std::size_t const at = id.rfind(kMark);
    if (at == std::string_view::npos) {
        return 0;
    }
    std::string_view const digits = id.substr(at + kMark.size());
    std::uint32_t time = 0;
    // Parsing stops at the first character that is no digit, so a tail after the number is
    // ignored. No digits at all, or a number beyond 32 bits, is an error and gives 0.
    auto const [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
    return error == std::errc{} && end != digits.data() ? time : 0;
}

std::string startup_remove_message(std::string_view id) {
    std::string message = "remove: ID=\"";
    for (char const c : id) {
        if (c == '"' || c == '\\') {
            message += '\\';
        }
        message += c;
    }
    message += '"';
    return message;
}

// A text of 19 bytes fills one piece with its NUL; one of 20 needs a second piece made of NULs
// alone.
std::vector<std::array<char, 20>> startup_message_pieces(std::string_view message) {
    std::vector<std::array<char, 20>> pieces;
    // Up to and with the NUL, so `at` never passes the end of the text.
    for (std::size_t at = 0; at <= message.size(); at += 20) {
        std::array<char, 20> piece{};
        message.copy(piece.data(), piece.size(), at);
        pieces.push_back(piece);
    }
    return pieces;
}

void send_startup_message(Display* display, Window root, Window sender, Atoms const& atoms,
                          std::string_view message) {
    // Only the first piece carries the begin type, which tells listeners where a message starts;
    // the loop switches to the other type after it.
    Atom type = atoms.net_startup_info_begin;
    for (std::array<char, 20> const& piece : startup_message_pieces(message)) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = sender;
        event.xclient.message_type = type;
        event.xclient.format = 8;
        std::memcpy(event.xclient.data.b, piece.data(), piece.size());
        XSendEvent(display, root, False, PropertyChangeMask, &event);
        type = atoms.net_startup_info;
    }
}

}  // namespace platform::x11
