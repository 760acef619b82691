// The graphics objects behind the handles, and the tables that hold them. Internal to gdi/.
#pragma once

#include <cairo.h>

#include <array>
#include <bitset>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/handle_table.h"

namespace platform::gdi::detail {

// Handle tags of the graphics tables (the window services use others).
inline constexpr unsigned kDcTag = 8;
inline constexpr unsigned kBrushTag = 9;
inline constexpr unsigned kFontTag = 10;
inline constexpr unsigned kIconTag = 11;

struct CairoDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    void operator()(cairo_scaled_font_t* font) const { cairo_scaled_font_destroy(font); }
    void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
template <class T>
using CairoPtr = std::unique_ptr<T, CairoDeleter>;

struct Brush {
    COLORREF colour = 0;
    bool stock = false;
};

// A glyph's advance and its rendered image, placed relative to the pen on the baseline.
struct Glyph {
    unsigned long index = 0;
    int advance = 0;  // whole pixels
    int left = 0;
    int top = 0;  // negative: above the baseline
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width x height, 0..255
};

// A font's glyphs rendered at one device scale: the em size times the scale, hinted at that
// size, so text on a scaled surface is as crisp as at 96 dpi.
struct GlyphSet {
    double scale = 1;
    CairoPtr<cairo_scaled_font_t> scaled;
    std::array<Glyph, 128> ascii{};  // made on first use, as `made` tells
    std::bitset<128> made;
    std::unordered_map<char32_t, Glyph> others;  // filled on first use

    Glyph const& glyph(char32_t code);
};

// A font is matched, scaled and measured at its first use (ready()), not when it is created: a
// font that nothing has drawn or measured yet has cost no match.
struct Font {
    LOGFONT logfont{};
    CairoPtr<cairo_font_face_t> face;  // null until ready
    double em = 0;                     // logical pixels
    TEXTMETRIC metrics{};
    // At scale 1: the metrics and the layout of text (advances) at every scale come from it.
    GlyphSet base;
    std::vector<std::unique_ptr<GlyphSet>> scaled_sets;  // other scales, made on first use
    bool stock = false;
    bool unusable = false;  // ready() could not make it: text drawn with it uses the stock font

    Glyph const& glyph(char32_t code) { return base.glyph(code); }
    // The set for a device scale; null when the face cannot be scaled to it.
    GlyphSet* at_scale(double scale);
};

struct Dc {
    cairo_surface_t* surface = nullptr;  // not owned
    POINT origin{};
    RECT clip{};  // surface pixels, within the surface
    COLORREF text_colour = RGB(0, 0, 0);
    COLORREF bk_colour = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    HFONT font = nullptr;    // null: the stock GUI font
    HBRUSH brush = nullptr;  // null: the stock white brush
    CairoPtr<cairo_t> cr;    // made when first asked for
};

struct Icon {
    std::vector<IconPixels> images;  // every image of the group, as drawn at its own size
    IconPixels big;                  // 32 x 32
    IconPixels small;                // 16 x 16
    std::vector<IconPixels> drawn;   // DrawIcon's image at each device size asked for so far

    // The best-fitting image for a square of `size` pixels, scaled to it.
    IconPixels fitted(int size) const;
    IconPixels const& drawn_at(int size);
};

HandleTable<Dc, HDC>& dcs();
HandleTable<Brush, HBRUSH>& brushes();
HandleTable<Font, HFONT>& fonts();
HandleTable<Icon, HICON>& icons();

// The context's font, falling back to the stock GUI font when none (or a dead one) is selected.
// Null only when no font at all can be made.
Font* dc_font(Dc const& dc);
// The stock GUI font, made on first use; null only when no font can be made.
HFONT stock_gui_font_handle();
Font* stock_gui_font();
// Makes the font's face, metrics and glyph set if it has none yet; false when they cannot be made.
bool ready(Font& font);

}  // namespace platform::gdi::detail
