// Reads the Windows build's resource files: a compiled resource file (.res, as windres writes it)
// with the decoding of the resources the program has (dialog templates, string blocks, the version
// block, icon groups and icon images), and a .ico file. Malformed input throws std::runtime_error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace resource_reader {

using Bytes = std::vector<std::uint8_t>;

// Resource types by number.
inline constexpr int kTypeIcon = 3;
inline constexpr int kTypeDialog = 5;
inline constexpr int kTypeString = 6;
inline constexpr int kTypeGroupIcon = 14;
inline constexpr int kTypeVersion = 16;
inline constexpr int kTypeManifest = 24;

struct Entry {
    int type = 0;  // resources named by text are not read: the program has none
    int name = 0;
    LANGID language = 0;
    Bytes data;
};

std::vector<Entry> read(std::filesystem::path const& path);

// The entry of that type and number, or nullptr.
Entry const* find(std::vector<Entry> const& entries, int type, int name);

// A DIALOG or DIALOGEX template; its language is the entry's.
platform::DialogTemplate decode_dialog(Entry const& entry);

// The sixteen strings of a string block (block n holds ids 16 (n - 1) to 16 n - 1), as UTF-8.
std::vector<std::string> decode_string_block(Bytes const& data);

platform::VersionInfo decode_version(Entry const& entry);

struct GroupIconEntry {
    int width = 0;
    int height = 0;
    int colours = 0;
    int planes = 0;
    int bits_per_pixel = 0;
    std::uint32_t size = 0;
    int icon_id = 0;  // the RT_ICON resource with the image
};
std::vector<GroupIconEntry> decode_group_icon(Bytes const& data);

// The images of a .ico file, each with its directory entry (whose icon_id is unused).
struct IcoImage {
    GroupIconEntry entry;
    Bytes data;
};
std::vector<IcoImage> decode_ico(Bytes const& file);

Bytes read_bytes(std::filesystem::path const& path);

// A 4-bit icon image (BITMAPINFOHEADER, palette, colour rows, mask rows) as rows of ARGB pixels,
// top down: opaque palette colours where the mask is clear; where it is set, the colour with alpha
// 0 (so 0 when the colour is black, as it must be for the screen to show through unchanged).
struct IconArgb {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};
IconArgb decode_icon_image(Bytes const& data);

}  // namespace resource_reader
