/*
 * Derives the display scale and the caret's blink time from desktop settings handed in as plain
 * text and bytes. The scale comes from an explicit value if it parses, else from the resources'
 * DPI. The blink time comes from two integer lookups, each of which walks the XSETTINGS blob from
 * its start with a fresh bounds-checked reader. Absent and malformed settings look the same to the
 * caller: no value.
 */
#include "platform/backend/x11/desktop_settings.h"

#include <algorithm>
#include <cstdint>

#include "platform/backend/x11/xft_dpi.h"
#include "platform/device_scale.h"

namespace platform::x11 {

namespace {

constexpr std::chrono::milliseconds kDefaultBlink{530};

// Reads the settings blob front to back: a byte order, then 32-bit and 16-bit fields in it.
class Reader {
public:
    explicit Reader(std::span<unsigned char const> data) : data_(data) {
        // Peeks without advancing, so the header skip must still count this byte. Empty data
        // passes here and fails at the first read.
        big_endian_ = !data.empty() && data[0] == 1;  // MSBFirst
    }
    bool skip(std::size_t count) {
        // at_ never passes the end, so this subtraction cannot wrap; a failed read leaves the
        // position as it was.
        if (data_.size() - at_ < count) {
            return false;
        }
        at_ += count;
        return true;
    }
    std::optional<std::uint32_t> card(std::size_t bytes) {
        if (data_.size() - at_ < bytes) {
            return std::nullopt;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            // Takes the most significant byte first in either order: little-endian 2C 01 is read
            // as 01, then 2C, giving 300.
            std::uint32_t const byte = data_[at_ + (big_endian_ ? i : bytes - 1 - i)];
            value = (value << 8) | byte;
        }
        at_ += bytes;
        return value;
    }
    std::optional<std::string_view> text(std::size_t length) {
        if (data_.size() - at_ < length) {
            return std::nullopt;
        }
        // A view into the blob, not a copy: it must not outlive the data.
        std::string_view const value(reinterpret_cast<char const*>(data_.data() + at_), length);
        at_ += length;
        return value;
    }

private:
    std::span<unsigned char const> data_;
    std::size_t at_ = 0;
    bool big_endian_ = false;
};

// Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
std::size_t padded(std::size_t length) {
    return (length + 3) & ~std::size_t(3);
}

enum SettingType : std::uint8_t { kInteger = 0, kString = 1, kColour = 2 };

}  // namespace

double desktop_scale(char const* gdk_scale, std::string_view resources) {
    if (gdk_scale != nullptr) {
        if (std::optional<double> const scale = parse_scale(gdk_scale)) {
            return *scale;
        }
    }
    return scale_for_dpi(xft_dpi(resources, 96));
}

std::optional<int> xsettings_integer(std::span<unsigned char const> data, std::string_view name) {
    Reader reader(data);
    std::optional<std::uint32_t> count;
    if (!reader.skip(8) || !(count = reader.card(4))) {  // byte order, padding, serial
        return std::nullopt;
    }
    // The count comes from the blob; one too large ends at the first read past the end.
    for (std::uint32_t i = 0; i < *count; ++i) {
        std::optional<std::uint32_t> const type = reader.card(1);
        std::optional<std::uint32_t> length;
        if (!type || !reader.skip(1) || !(length = reader.card(2))) {
            return std::nullopt;
        }
        std::optional<std::string_view> const setting = reader.text(*length);
        // A 15-byte name has 1 byte of padding, so 5 bytes are skipped with the serial.
        if (!setting || !reader.skip(padded(*length) - *length + 4)) {  // padding, serial
            return std::nullopt;
        }
        switch (*type) {
            case kInteger: {
                std::optional<std::uint32_t> const value = reader.card(4);
                if (!value) {
                    return std::nullopt;
                }
                // Only integers are compared; a setting of another type with this name is passed
                // over.
                if (*setting == name) {
                    return static_cast<int>(static_cast<std::int32_t>(*value));
                }
                break;
            }
            case kString: {
                std::optional<std::uint32_t> const size = reader.card(4);
                if (!size || !reader.skip(padded(*size))) {
                    return std::nullopt;
                }
                break;
            }
            case kColour:
                if (!reader.skip(8)) {
                    return std::nullopt;
                }
                break;
            default:
                // An unknown type has an unknown length, so the next setting cannot be found.
                return std::nullopt;
        }
    }
    return std::nullopt;
}

std::chrono::milliseconds caret_blink_time(std::span<unsigned char const> xsettings) {
    // An absent setting does not equal 0, so only an explicit 0 stops the blinking.
    if (xsettings_integer(xsettings, "Net/CursorBlink") == 0) {
        return std::chrono::milliseconds(0);
    }
    std::optional<int> const cycle = xsettings_integer(xsettings, "Net/CursorBlinkTime");
    if (!cycle || *cycle < 2) {
        return kDefaultBlink;
    }
    // The setting spans a whole on and off cycle, so 1200 gives 600; a cycle of 1 would halve to
    // 0, the value for no blinking.
    return std::chrono::milliseconds(*cycle / 2);
}

}  // namespace platform::x11
