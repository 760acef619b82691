// Solid brushes, the stock objects and the system colours.
#include <array>
#include <utility>
#include <vector>

#include "platform/gdi/objects.h"

using platform::gdi::detail::Brush;
using platform::gdi::detail::brushes;
using platform::gdi::detail::Font;
using platform::gdi::detail::fonts;

namespace {

// The classic grey scheme.
constexpr std::pair<int, COLORREF> kSystemColours[] = {
    {COLOR_BACKGROUND, RGB(0, 128, 128)},
    {COLOR_WINDOW, RGB(255, 255, 255)},
    {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
    {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(192, 192, 192)},
    {COLOR_BTNSHADOW, RGB(128, 128, 128)},
    {COLOR_GRAYTEXT, RGB(128, 128, 128)},
    {COLOR_BTNTEXT, RGB(0, 0, 0)},
    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
    {COLOR_3DLIGHT, RGB(192, 192, 192)},
};
// Each index in kSystemColours must stay below this count. The table is built at compile time, so
// a larger one fails to compile.
constexpr std::size_t kSystemColourCount = 32;

// Indexed by system colour; the ones the scheme does not name are black.
constexpr std::array<COLORREF, kSystemColourCount> kSystemColourTable = [] {
    std::array<COLORREF, kSystemColourCount> table{};
    for (auto const& [index, colour] : kSystemColours) {
        table[std::size_t(index)] = colour;
    }
    return table;
}();

// In the order of the stock constants from WHITE_BRUSH (0) to BLACK_BRUSH (4), because stock_brush
// uses the constant as the index.
constexpr COLORREF kStockBrushColours[] = {RGB(255, 255, 255), RGB(192, 192, 192),
                                           RGB(128, 128, 128), RGB(64, 64, 64), RGB(0, 0, 0)};

// The true marks the brush as stock, which makes DeleteObject refuse it; the caches below rely on
// this to keep their handles valid.
HBRUSH make_stock_brush(COLORREF colour) {
    return brushes().add(std::make_unique<Brush>(Brush{colour, true}));
}

// Stock brushes are made on first use and live for the whole run.
HBRUSH stock_brush(int index) {
    // One slot per stock brush, so repeated calls give the same handle. The index is not checked
    // here: GetStockObject does that first.
    static std::array<HBRUSH, std::size(kStockBrushColours)> made{};
    HBRUSH& brush = made[static_cast<std::size_t>(index)];
    if (brush == nullptr) {
        brush = make_stock_brush(kStockBrushColours[index]);
    }
    return brush;
}

}  // namespace

HBRUSH CreateSolidBrush(COLORREF colour) {
    // Keeps the three colour bytes and drops the top one, so 0x020000FF is stored as 0x000000FF.
    return brushes().add(std::make_unique<Brush>(Brush{colour & 0x00FFFFFF, false}));
}

// Looks among the brushes first, then the fonts. A stock object stays and gives FALSE, as does a
// handle found in neither table.
BOOL DeleteObject(HGDIOBJ object) {
    if (Brush const* brush = brushes().find(static_cast<HBRUSH>(object))) {
        return !brush->stock && brushes().remove(static_cast<HBRUSH>(object));
    }
    if (Font const* font = fonts().find(static_cast<HFONT>(object))) {
        return !font->stock && fonts().remove(static_cast<HFONT>(object));
    }
    return FALSE;
}

HGDIOBJ GetStockObject(int index) {
    if (index >= WHITE_BRUSH && index <= BLACK_BRUSH) {
        return stock_brush(index);
    }
    if (index == DEFAULT_GUI_FONT || index == SYSTEM_FONT) {
        return platform::gdi::detail::stock_gui_font_handle();
    }
    return nullptr;
}

// An index outside 0 to 31 gives 0, the same value as black, so the result alone does not reveal a
// bad index.
COLORREF GetSysColor(int index) {
    return index >= 0 && std::size_t(index) < kSystemColourCount
               ? kSystemColourTable[std::size_t(index)]
               : 0;
}

HBRUSH GetSysColorBrush(int index) {
    // Cached by index, not by colour: COLOR_BTNFACE and COLOR_3DLIGHT are both RGB(192, 192, 192)
    // but get separate brushes.
    static std::array<HBRUSH, kSystemColourCount> made{};
    if (index < 0 || std::size_t(index) >= made.size()) {
        return nullptr;
    }
    HBRUSH& brush = made[static_cast<std::size_t>(index)];
    if (brush == nullptr) {
        brush = make_stock_brush(GetSysColor(index));
    }
    return brush;
}

// Keeps one stock brush per distinct colour value, found by linear search. Entries are not
// removed, so the list grows with the number of different colours asked for.
HBRUSH platform::gdi::stock_colour_brush(COLORREF colour) {
    static std::vector<std::pair<COLORREF, HBRUSH>> made;
    for (auto const& [c, brush] : made) {
        if (c == colour) {
            return brush;
        }
    }
    return made.emplace_back(colour, make_stock_brush(colour)).second;
}
