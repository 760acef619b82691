/*
 * Keeps one table per kind of graphics object, each built on first call, and resolves handles
 * through them to an object, a colour or a yes or no.
 */
#include "platform/gdi/objects.h"

namespace platform::gdi {

namespace detail {

HandleTable<Dc, HDC>& dcs() {
    static HandleTable<Dc, HDC> table(kDcTag);
    return table;
}

HandleTable<Brush, HBRUSH>& brushes() {
    static HandleTable<Brush, HBRUSH> table(kBrushTag);
    return table;
}

HandleTable<Font, HFONT>& fonts() {
    static HandleTable<Font, HFONT> table(kFontTag);
    return table;
}

HandleTable<Icon, HICON>& icons() {
    static HandleTable<Icon, HICON> table(kIconTag);
    return table;
}

Font* dc_font(Dc const& dc) {
    Font* font = dc.font == nullptr ? nullptr : fonts().find(dc.font);
    // The first use matches and measures the font here; a failure stays recorded in it, so later
    // calls go straight to the stock font.
    if (font != nullptr && ready(*font)) {
        return font;
    }
    Font* const stock = stock_gui_font();
    return stock != nullptr && ready(*stock) ? stock : nullptr;
}

}  // namespace detail

bool is_dc(HDC dc) {
    return detail::dcs().find(dc) != nullptr;
}
bool is_brush(HBRUSH brush) {
    return detail::brushes().find(brush) != nullptr;
}
std::optional<COLORREF> brush_colour(HBRUSH brush) {
    detail::Brush const* const b = detail::brushes().find(brush);
    // An empty result, not 0, marks a handle that is not found, because 0 is also black.
    return b != nullptr ? std::optional<COLORREF>(b->colour) : std::nullopt;
}
bool is_icon(HICON icon) {
    return detail::icons().find(icon) != nullptr;
}

}  // namespace platform::gdi
