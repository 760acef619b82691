#include "resources/export/ico_file.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "resources/export/icon_raster.h"

namespace windows_export {

namespace {

constexpr std::uint32_t kIconDirSize = 6;
constexpr std::uint32_t kIconDirEntrySize = 16;
constexpr std::uint32_t kInfoHeaderSize = 40;   // BITMAPINFOHEADER
constexpr std::uint32_t kPaletteSize = 16 * 4;  // RGBQUAD each
constexpr std::uint16_t kBitsPerPixel = 4;
constexpr std::uint16_t kTypeIcon = 1;

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& out, std::uint32_t value) {
    out.push_back(std::uint8_t(value & 0xFF));
    out.push_back(std::uint8_t((value >> 8) & 0xFF));
}

void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// Bitmap rows are padded to whole 32-bit words.
std::uint32_t row_bytes(int width, int bits_per_pixel) {
    return std::uint32_t((width * bits_per_pixel + 31) / 32 * 4);
}

std::uint32_t image_size(platform::IconImage const& image) {
    auto const height = std::uint32_t(image.height);
    return kInfoHeaderSize + kPaletteSize + row_bytes(image.width, kBitsPerPixel) * height +
           row_bytes(image.width, 1) * height;
}

void put_info_header(Bytes& out, platform::IconImage const& image) {
    put32(out, kInfoHeaderSize);
    put32(out, std::uint32_t(image.width));
    put32(out, std::uint32_t(2 * image.height));  // the colour bitmap and the mask, one above
    put16(out, 1);                                // planes
    put16(out, kBitsPerPixel);
    put32(out, 0);  // no compression
    put32(out, image_size(image) - kInfoHeaderSize - kPaletteSize);
    put32(out, 0);  // no resolution
    put32(out, 0);
    put32(out, 0);  // every palette entry is used
    put32(out, 0);
}

void put_palette(Bytes& out, platform::IconImage const& image) {
    for (COLORREF const colour : image.palette) {
        out.push_back(GetBValue(colour));
        out.push_back(GetGValue(colour));
        out.push_back(GetRValue(colour));
        out.push_back(0);
    }
}

// The palette index that a transparent pixel takes in the colour bitmap: black's, as the mask
// clears the screen's pixel to black and the colour is drawn over it by exclusive or, so only
// black leaves the screen unchanged. An image with no transparent pixel needs none.
int clear_index(platform::IconImage const& image) {
    for (std::size_t i = 0; i < image.palette.size(); ++i) {
        if (image.palette[i] == RGB(0, 0, 0)) {
            return int(i);
        }
    }
    assert(std::ranges::none_of(
               image.rows,
               [](std::string const& row) { return row.find('.') != std::string::npos; }) &&
           "an icon palette without black cannot show transparent pixels");
    return 0;
}

// Rows run bottom up. A transparent pixel is black in the colour bitmap and set in the mask.
void put_colour_rows(Bytes& out, platform::IconImage const& image) {
    int const clear = clear_index(image);
    for (int y = image.height - 1; y >= 0; --y) {
        auto const& row = image.rows[std::size_t(y)];
        assert(int(row.size()) == image.width);
        Bytes line(row_bytes(image.width, kBitsPerPixel), 0);
        for (int x = 0; x < image.width; ++x) {
            char const pixel = row[std::size_t(x)];
            int const index = pixel == '.' ? clear : icon_export::palette_index(pixel);
            line[std::size_t(x / 2)] |= std::uint8_t(x % 2 == 0 ? index << 4 : index);
        }
        out.insert(out.end(), line.begin(), line.end());
    }
}

void put_mask_rows(Bytes& out, platform::IconImage const& image) {
    for (int y = image.height - 1; y >= 0; --y) {
        auto const& row = image.rows[std::size_t(y)];
        Bytes line(row_bytes(image.width, 1), 0);
        for (int x = 0; x < image.width; ++x) {
            if (row[std::size_t(x)] == '.') {
                line[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), line.begin(), line.end());
    }
}

void put_directory_entry(Bytes& out, platform::IconImage const& image, std::uint32_t offset) {
    // A width or height of 256 is written as 0; the program's images are smaller.
    assert(image.width > 0 && image.width < 256 && image.height > 0 && image.height < 256);
    out.push_back(std::uint8_t(image.width));
    out.push_back(std::uint8_t(image.height));
    out.push_back(std::uint8_t(image.palette.size()));
    out.push_back(0);  // reserved
    put16(out, 1);     // planes
    put16(out, kBitsPerPixel);
    put32(out, image_size(image));
    put32(out, offset);
}

}  // namespace

std::vector<std::uint8_t> ico_file(platform::IconGroup const& group) {
    Bytes out;
    put16(out, 0);  // reserved
    put16(out, kTypeIcon);
    put16(out, std::uint32_t(group.images.size()));
    auto offset = std::uint32_t(kIconDirSize + kIconDirEntrySize * group.images.size());
    for (auto const& image : group.images) {
        assert(int(image.rows.size()) == image.height);
        put_directory_entry(out, image, offset);
        offset += image_size(image);
    }
    for (auto const& image : group.images) {
        put_info_header(out, image);
        put_palette(out, image);
        put_colour_rows(out, image);
        put_mask_rows(out, image);
    }
    return out;
}

}  // namespace windows_export
