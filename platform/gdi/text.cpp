// Text: a single line laid out with the font's glyph table at whole-pixel positions.
#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/gdi/raster.h"
#include "platform/text/utf8.h"

using platform::gdi::detail::Dc;
using platform::gdi::detail::dcs;
using platform::gdi::detail::Font;
using platform::gdi::detail::Glyph;
using platform::gdi::detail::GlyphSet;
using platform::gdi::detail::Raster;

namespace {

struct Underline {
    int x = 0;
    int width = 0;
};

// The code is kept beside the glyph so that draw() can look the character up again in the set for
// another scale. The pointer must stay valid while later glyphs of the line are fetched.
struct Placed {
    Glyph const* glyph = nullptr;  // at scale 1
    char32_t code = 0;
    int x = 0;
};

// Glyphs from x = 0, kept between calls so that drawing allocates nothing once the buffers have
// grown.
struct Layout {
    std::vector<Placed> glyphs;
    std::vector<Underline> underlines;
    int width = 0;
};

// There is one shared layout, so a reference from lay_out() holds its line only until the next
// call.
Layout& scratch() {
    static Layout layout;
    return layout;
}

// A negative length means the text ends at its NUL; otherwise the length is taken as given. Null
// text becomes an empty line.
std::string_view text_of(char const* text, int length) {
    if (text == nullptr) {
        return {};
    }
    return {text, length < 0 ? std::strlen(text) : std::size_t(length)};
}

// With `prefix`, "&x" underlines x and "&&" is a plain '&'; a lone '&' at the end is dropped.
Layout& lay_out(Font& font, std::string_view text, bool prefix) {
    Layout& layout = scratch();
    layout.glyphs.clear();
    layout.underlines.clear();
    int x = 0;
    // The loop has no step of its own: utf8::next() moves `at` past what it decodes.
    for (std::size_t at = 0; at < text.size();) {
        char32_t code = platform::utf8::next(text, at);
        bool underline = false;
        // "&Save && E&xit" is laid out as "Save & Exit" with S and x underlined.
        if (prefix && code == '&') {
            if (at == text.size()) {
                break;
            }
            code = platform::utf8::next(text, at);
            underline = code != '&';
        }
        // Control characters take no room, so a newline does not start a new line. The test
        // follows the prefix step, so one after '&' vanishes together with its underline.
        if (code < ' ') {
            continue;
        }
        Glyph const& glyph = font.glyph(code);
        layout.glyphs.push_back({&glyph, code, x});
        if (underline) {
            layout.underlines.push_back({x, glyph.advance});
        }
        x += glyph.advance;
    }
    layout.width = x;
    return layout;
}

// Draws a laid-out line with its cell's top-left corner at (x, y), limited to `bounds` when given.
// The layout is logical; each glyph is drawn from the font's set for the surface's scale at the
// device pixel where its logical pen position lands.
void draw(Dc const& dc, Font& font, Layout const& layout, int x, int y, RECT const* bounds) {
    Raster raster(dc);
    // The limit comes before the background fill so that it cuts the background as well as the
    // glyphs.
    if (bounds != nullptr) {
        raster.limit(*bounds);
    }
    if (dc.bk_mode == OPAQUE) {
        raster.fill({x, y, x + layout.width, y + font.metrics.tmHeight}, dc.bk_colour);
    }
    GlyphSet* set = font.at_scale(raster.scale());
    // The background is already painted here, so a missing glyph set still leaves that much drawn.
    if (set == nullptr) {
        return;
    }
    bool const base = set == &font.base;
    // The baseline is rounded once for the whole line, so all glyphs sit on the same device row.
    int const baseline = raster.device(x, y + font.metrics.tmAscent).y;
    for (Placed const& placed : layout.glyphs) {
        Glyph const& glyph = base ? *placed.glyph : set->glyph(placed.code);
        // Each pen position is converted from its own logical x, so rounding errors do not add up
        // along the line. The glyph's left and top are already device pixels and are added
        // unscaled.
        int const pen = raster.device(x + placed.x, y).x;
        raster.mask(pen + glyph.left, baseline + glyph.top, glyph.width, glyph.height,
                    glyph.coverage.data(), dc.text_colour);
    }
    LONG const t = raster.line();
    for (Underline const& line : layout.underlines) {
        // The underline leaves one line's gap below the baseline: with baseline 20 and t = 2 it
        // fills rows 22 and 23.
        raster.fill_device({raster.device(x + line.x, y).x, baseline + t,
                            raster.device(x + line.x + line.width, y).x, baseline + 2 * t},
                           dc.text_colour);
    }
}

}  // namespace

BOOL TextOutA(HDC handle, int x, int y, char const* text, int length) {
    Dc* dc = dcs().find(handle);
    Font* font = dc == nullptr ? nullptr : platform::gdi::detail::dc_font(*dc);
    if (font == nullptr) {
        return FALSE;
    }
    draw(*dc, *font, lay_out(*font, text_of(text, length), false), x, y, nullptr);
    return TRUE;
}

int DrawTextA(HDC handle, char const* text, int length, RECT* rect, UINT format) {
    Dc* dc = dcs().find(handle);
    Font* font = dc == nullptr ? nullptr : platform::gdi::detail::dc_font(*dc);
    if (font == nullptr || rect == nullptr) {
        return 0;
    }
    Layout const& layout = lay_out(*font, text_of(text, length), (format & DT_NOPREFIX) == 0);
    int const height = font->metrics.tmHeight;
    // Measuring returns before anything is drawn and changes just the right and bottom sides; left
    // and top stay as the anchor.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + layout.width;
        rect->bottom = rect->top + height;
        return height;
    }
    int x = rect->left;
    if (format & DT_CENTER) {
        // A rectangle from 10 to 110 and a width of 40 give x = 40. Text wider than the rectangle
        // starts left of it and is cut on both sides by the limit in draw().
        x = (rect->left + rect->right - layout.width) / 2;
    } else if (format & DT_RIGHT) {
        x = rect->right - layout.width;
    }
    // DT_VCENTER counts only together with DT_SINGLELINE; otherwise the text starts at the top.
    bool const vcentre = (format & DT_SINGLELINE) && (format & DT_VCENTER);
    int const y = vcentre ? (rect->top + rect->bottom - height) / 2 : rect->top;
    draw(*dc, *font, layout, x, y, rect);
    return height;
}

// Measures with prefixes off, as TextOutA draws, so each '&' counts towards the width.
BOOL GetTextExtentPoint32A(HDC handle, char const* text, int length, SIZE* size) {
    Dc* dc = dcs().find(handle);
    Font* font = dc == nullptr ? nullptr : platform::gdi::detail::dc_font(*dc);
    if (font == nullptr || size == nullptr) {
        return FALSE;
    }
    *size = {lay_out(*font, text_of(text, length), false).width, font->metrics.tmHeight};
    return TRUE;
}

BOOL GetTextMetricsA(HDC handle, TEXTMETRIC* metrics) {
    Dc* dc = dcs().find(handle);
    Font* font = dc == nullptr ? nullptr : platform::gdi::detail::dc_font(*dc);
    if (font == nullptr || metrics == nullptr) {
        return FALSE;
    }
    *metrics = font->metrics;
    return TRUE;
}
