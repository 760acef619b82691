/*
 * Counts the live objects in the layer's own tables and looks handles up there. live_counts takes
 * its graphics figures from live_objects and adds windows and menus, so two snapshots compared
 * with == show what the code between them left behind.
 */
#include "platform/testing/inspection.h"

#include "platform/gdi/objects.h"
#include "platform/user/menus.h"
#include "platform/user/window.h"

namespace platform::gdi {
namespace {

// Brushes and fonts that are not stock objects.

template <class Table>
int count_not_stock(Table const& table) {
    int count = 0;
    // Stock objects sit in the same table as created ones, so a plain live() would include them.
    table.for_each([&count](auto, auto const& object) { count += object.stock ? 0 : 1; });
    return count;
}

}  // namespace

ObjectCounts live_objects() {
    return {detail::dcs().live(), count_not_stock(detail::brushes()),
            count_not_stock(detail::fonts()), detail::icons().live()};
}

bool is_font(HFONT font) {
    return detail::fonts().find(font) != nullptr;
}

}  // namespace platform::gdi

namespace platform::user {

SurfaceId surface_of(HWND wnd) {
    detail::Window* w = detail::find(wnd);
    if (w == nullptr) {
        return kNoSurface;
    }
    // A child has no surface of its own; the one it is shown on hangs off its top-level window.
    return detail::top_level_of(*w)->top->surface;
}

LiveCounts live_counts() {
    gdi::ObjectCounts const objects = gdi::live_objects();
    LiveCounts counts;
    counts.windows = detail::state().windows.live();
    counts.dcs = objects.dcs;
    counts.brushes = objects.brushes;
    counts.fonts = objects.fonts;
    counts.icons = objects.icons;
    counts.menus = detail::menus().live();
    return counts;
}

}  // namespace platform::user
