/*
 * Judges a D-Bus address by trying its entries in turn until one counts as answering. A unix entry
 * is split into key=value pairs, the value is unescaped, and a non-blocking connect to that socket
 * gives the verdict. A separate lookup picks a candidate address from environment variables.
 */
#include "platform/a11y/bus_address.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <optional>

namespace platform::a11y {

namespace {

// A value of an address with its %XX escapes replaced by the bytes they stand for.
std::string unescaped(std::string_view value) {
    std::string bytes;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // An escape needs two characters after the '%': in "%2Fbus" the first three become '/',
        // while a '%' nearer the end is copied as it stands.
        if (value[i] == '%' && i + 2 < value.size()) {
            bytes += static_cast<char>(
                std::strtol(std::string(value.substr(i + 1, 2)).c_str(), nullptr, 16));
            i += 2;
        } else {
            bytes += value[i];
        }
    }
    return bytes;
}

// The value of `key` among the entry's comma-separated key=value pairs.
std::optional<std::string> entry_value(std::string_view pairs, std::string_view key) {
    while (!pairs.empty()) {
        std::size_t const comma = pairs.find(',');
        std::string_view const pair = pairs.substr(0, comma);
        // The size test keeps the index of '=' inside the pair, and the '=' stops a longer key
        // from matching: "paths=x" does not give "path".
        if (pair.size() > key.size() && pair.starts_with(key) && pair[key.size()] == '=') {
            return unescaped(pair.substr(key.size() + 1));
        }
        pairs = comma == std::string_view::npos ? std::string_view{} : pairs.substr(comma + 1);
    }
    return std::nullopt;
}

// Whether a non-blocking connection to the unix socket is accepted (or only waits for room in a
// full backlog); `abstract` names a socket of the abstract namespace.
bool socket_answers(std::string const& name, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::size_t const start = abstract ? 1 : 0;
    // An abstract name starts after a zero byte, which the zeroed structure supplies, and a path
    // needs room for its terminator: with Linux's 108 bytes, a path may have 107 and an abstract
    // name 106.
    if (name.empty() || start + name.size() >= sizeof address.sun_path) {
        return false;
    }
    name.copy(address.sun_path + start, name.size());
    int const fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // An abstract name is delimited by this length alone, so counting a terminator would name
    // another socket; a path's terminator is counted.
    auto const length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start +
                                               name.size() + (abstract ? 0 : 1));
    // errno is read only when connect fails, and before close, which may change it.
    bool const answers = connect(fd, reinterpret_cast<sockaddr const*>(&address), length) == 0 ||
                         errno == EAGAIN || errno == EINPROGRESS;
    close(fd);
    return answers;
}

bool entry_answers(std::string_view entry) {
    constexpr std::string_view kUnix = "unix:";
    if (!entry.starts_with(kUnix)) {
        return true;
    }
    std::string_view const pairs = entry.substr(kUnix.size());
    if (std::optional<std::string> const path = entry_value(pairs, "path")) {
        return socket_answers(*path, false);
    }
    if (std::optional<std::string> const name = entry_value(pairs, "abstract")) {
        return socket_answers(*name, true);
    }
    // A unix entry with neither key cannot be tried here, so it counts as answering.
    return true;
}

std::string variable(char const* name) {
    char const* const value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

bool address_answers(std::string_view address) {
    while (!address.empty()) {
        std::size_t const semicolon = address.find(';');
        std::string_view const entry = address.substr(0, semicolon);
        if (!entry.empty() && entry_answers(entry)) {
            return true;
        }
        address = semicolon == std::string_view::npos ? std::string_view{}
                                                      : address.substr(semicolon + 1);
    }
    return false;
}

std::string named_bus_address() {
    for (char const* name : {"AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"}) {
        if (std::string value = variable(name); !value.empty()) {
            return value;
        }
    }
    std::string const runtime = variable("XDG_RUNTIME_DIR");
    return runtime.empty() ? std::string() : "unix:path=" + runtime + "/bus";
}

}  // namespace platform::a11y
