// What the X11 backend decodes from values that other clients set: the Xft.dpi resource in the
// resource database string, client messages (close requests, _NET_WM_PING and anything else a
// client may send), the keysyms, key states and typed text of key events, the XSETTINGS
// manager's settings, and the desktop's scale and pointer size (from the environment and the
// resource database).
#include <X11/Xlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/backend/backend.h"
#include "platform/backend/common/cursor_theme.h"
#include "platform/backend/common/keysyms.h"
#include "platform/backend/x11/client_message.h"
#include "platform/backend/x11/desktop_settings.h"
#include "platform/backend/x11/key_map.h"
#include "platform/backend/x11/x11_atoms.h"
#include "platform/backend/x11/xft_dpi.h"
#include "platform/device_scale.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

namespace x11 = platform::x11;

constexpr int kFallbackDpi = 96;

// Small atom values, so that random bytes name them often.
x11::Atoms FixedAtoms() {
    x11::Atoms atoms;
    // Distinct and non-zero, so a message type of 0 matches none of the three.
    atoms.wm_protocols = 1;
    atoms.wm_delete_window = 2;
    atoms.net_wm_ping = 3;
    return atoms;
}

void DecodeResources(std::string_view resources) {
    const int nDpi = x11::xft_dpi(resources, kFallbackDpi);
    // A value is taken from the resource only within 24 to 960; otherwise the caller's fallback
    // must come back unchanged.
    FUZZ_CHECK(nDpi == kFallbackDpi || (24 <= nDpi && nDpi <= 960));
    FUZZ_CHECK(nDpi == kFallbackDpi || resources.find("Xft.dpi:") != std::string_view::npos);
}

void DecodeClientMessage(std::string_view bytes) {
    XClientMessageEvent message{};
    message.type = ClientMessage;
    // A short input fills part of the data and leaves the rest at the zeros set above.
    std::memcpy(&message.data, bytes.data(), std::min(bytes.size(), sizeof message.data));
    bytes.remove_prefix(std::min(bytes.size(), sizeof message.data));
    // Reads as 0 past the end, so short inputs still give a complete message.
    const auto byte = [&bytes](std::size_t i) {
        return i < bytes.size() ? std::uint8_t(bytes[i]) : 0;
    };
    // Gives 0 to 4: the three atoms of FixedAtoms and two values that name none of them.
    message.message_type = byte(0) % 5;
    // An odd byte gives 32, the format a protocol message needs; an even one gives 8, 16 or 32. A
    // byte of 4 gives 8 << 1 = 16.
    message.format = byte(1) % 2 ? 32 : 8 << (byte(1) % 3);
    message.window = byte(2);
    const x11::Atoms atoms = FixedAtoms();
    // Larger than any window a single byte can give, so a reply that kept the message's own window
    // would fail the check below.
    constexpr Window kRoot = 0x100;
    const x11::ClientMessageKind eKind = x11::client_message_kind(message, atoms);
    const bool bProtocol = message.message_type == atoms.wm_protocols && message.format == 32;
    // Whatever is recognised as a close request or a ping must be a WM_PROTOCOLS message in format
    // 32; the reverse is not demanded, since the data may name no known protocol.
    FUZZ_CHECK(eKind == x11::ClientMessageKind::other || bProtocol);
    if (eKind == x11::ClientMessageKind::ping) {
        const XClientMessageEvent reply = x11::ping_reply(message, kRoot);
        FUZZ_CHECK(reply.window == kRoot);
        FUZZ_CHECK(reply.message_type == atoms.wm_protocols && reply.format == 32);
        FUZZ_CHECK(std::equal(std::begin(reply.data.l), std::end(reply.data.l),
                              std::begin(message.data.l)));
    }
}

void DecodeKey(std::string_view bytes) {
    unsigned long nKeysym = 0;
    std::memcpy(&nKeysym, bytes.data(), std::min(bytes.size(), sizeof nKeysym));
    bytes.remove_prefix(std::min(bytes.size(), sizeof nKeysym));
    const UINT nKey = platform::virtual_key(nKeysym);
    FUZZ_CHECK(nKey < 0x100);
    unsigned nState = 0;
    // The state is copied without removing its bytes, so the same bytes also serve as the typed
    // text below.
    std::memcpy(&nState, bytes.data(), std::min(bytes.size(), sizeof nState));
    // No bit other than these three may come out, whatever else the X state carries.
    FUZZ_CHECK((x11::modifiers(nState) &
                ~unsigned(platform::kShift | platform::kControl | platform::kAlt)) == 0);
    const bool bTyped = platform::is_typed_text(bytes);
    FUZZ_CHECK(!bTyped || !bytes.empty());
}

// The text before the first NUL, or nothing when there is none (an unset variable); the rest.
std::pair<std::optional<std::string>, std::string_view> SplitAtNul(std::string_view bytes) {
    const std::size_t nNul = bytes.find('\0');
    if (nNul == std::string_view::npos) {
        return {std::nullopt, bytes};
    }
    // The first part is copied to get its own terminating NUL; the second is a view into the
    // input. "2\0abc" gives "2" and "abc".
    return {std::string(bytes.substr(0, nNul)), bytes.substr(nNul + 1)};
}

// The pointer lives no longer than the optional, so callers pass a named variable and not a
// temporary.
const char* OrNull(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

void DecodeDesktopScale(std::string_view bytes) {
    const auto [gdkScale, resources] = SplitAtNul(bytes);
    const double dScale = x11::desktop_scale(OrNull(gdkScale), resources);
    FUZZ_CHECK(platform::kMinScale <= dScale && dScale <= platform::kMaxScale);
}

void DecodeSettings(std::string_view bytes) {
    const std::span<const unsigned char> data(reinterpret_cast<const unsigned char*>(bytes.data()),
                                              bytes.size());
    FUZZ_CHECK(x11::caret_blink_time(data).count() >= 0);
    // The value is not checked, as any integer may be set; the call runs the general lookup over
    // the same bytes.
    x11::xsettings_integer(data, "Net/CursorBlinkTime");
}

void DecodeCursorSize(std::string_view bytes) {
    const auto byte = [&bytes](std::size_t i) {
        return i < bytes.size() ? std::uint8_t(bytes[i]) : 0;
    };
    // Scales of 1 to 4 in quarters, as the backend uses them.
    const double dDesktopScale = 1 + (byte(0) % 13) / 4.0;
    const double dScale = 1 + (byte(1) % 13) / 4.0;
    // substr() throws when its start lies past the end, so the start is cut to the size for inputs
    // of fewer than two bytes.
    const auto [variable, rest] = SplitAtNul(bytes.substr(std::min<std::size_t>(2, bytes.size())));
    const auto [resource, unused] = SplitAtNul(rest);
    FUZZ_CHECK(platform::cursor_size(OrNull(variable), OrNull(resource), dDesktopScale, dScale) >
               0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is nothing to choose a decoder with, and size - 1 below would
    // wrap around.
    if (size == 0) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The first byte picks the decoder and is not passed on, so a corpus file keeps its target as
    // long as the order of these cases stays.
    switch (data[0] % 6) {
        case 0:
            DecodeResources(rest);
            break;
        case 1:
            DecodeClientMessage(rest);
            break;
        case 2:
            DecodeKey(rest);
            break;
        case 3:
            DecodeDesktopScale(rest);
            break;
        case 4:
            DecodeSettings(rest);
            break;
        default:
            DecodeCursorSize(rest);
            break;
    }
    return 0;
}
