// What an X11 desktop says about scale and the caret's blink, from the environment, the resource
// database (XResourceManagerString) and the XSETTINGS manager's settings (read by SettingsWatch).
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string_view>

namespace platform::x11 {

// The desktop's own scale: GDK_SCALE when it holds a scale from 1 to 4 (`gdk_scale` is its value,
// null when unset), else Xft.dpi / 96 to the nearest quarter, else 1.
double desktop_scale(char const* gdk_scale, std::string_view resources);

// The value of an integer setting in an _XSETTINGS_SETTINGS property; none when the data holds
// no such setting, or is cut short or malformed.
std::optional<int> xsettings_integer(std::span<unsigned char const> data, std::string_view name);
// How long the caret stays shown, then hidden: half of Net/CursorBlinkTime (a whole cycle), zero
// when Net/CursorBlink is off, 530 ms when the desktop sets neither.
std::chrono::milliseconds caret_blink_time(std::span<unsigned char const> xsettings);

}  // namespace platform::x11
