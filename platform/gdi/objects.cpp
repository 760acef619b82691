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

namespace {

template <class Table>
int count_not_stock(Table const& table) {
    int count = 0;
    table.for_each([&count](auto, auto const& object) { count += object.stock ? 0 : 1; });
    return count;
}

}  // namespace

Font* dc_font(Dc const& dc) {
    Font* font = dc.font == nullptr ? nullptr : fonts().find(dc.font);
    return font != nullptr ? font : stock_gui_font();
}

}  // namespace detail

bool is_dc(HDC dc) {
    return detail::dcs().find(dc) != nullptr;
}
bool is_font(HFONT font) {
    return detail::fonts().find(font) != nullptr;
}
bool is_brush(HBRUSH brush) {
    return detail::brushes().find(brush) != nullptr;
}
bool is_icon(HICON icon) {
    return detail::icons().find(icon) != nullptr;
}

ObjectCounts live_objects() {
    return {detail::dcs().live(), detail::count_not_stock(detail::brushes()),
            detail::count_not_stock(detail::fonts()), detail::icons().live()};
}

}  // namespace platform::gdi
