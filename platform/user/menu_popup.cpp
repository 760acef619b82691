// A menu shown as a popup surface of its own, owned by a top-level window, and its small modal
// tracking loop: Up/Down, Enter, Escape, an entry's underlined letter, a click on an entry; a
// click outside, Alt, losing the focus, minimising or the close request cancels. The popup never
// takes the focus: keys keep coming to its owner. What the menu does not consume (the window
// state changes, input for other windows) is dispatched as usual once the popup is gone, in the
// order it came. The owner's pixels are never touched: when the popup goes, the display shows
// the owner's backing store again as it was.
#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/user/event_loop.h"
#include "platform/user/geometry.h"
#include "platform/user/menus.h"
#include "platform/user/rect_ops.h"

namespace platform::user::detail {

namespace {

constexpr LONG kFrame = 3;
constexpr LONG kTextLeft = 18;
constexpr LONG kTextRight = 16;
constexpr LONG kAcceleratorGap = 24;
constexpr LONG kSeparatorHeight = 8;
constexpr LONG kItemPadding = 6;

HFONT menu_font() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

std::string_view accelerator_of(MenuItem const& item) {
    std::string_view const text = item.text;
    std::size_t const tab = text.find('\t');
    return tab == std::string_view::npos ? std::string_view{} : text.substr(tab + 1);
}

// The letter after a single '&', upper-cased; 0 when there is none.
char mnemonic_of(MenuItem const& item) {
    std::string_view const label = label_of(item);
    for (std::size_t i = 0; i + 1 < label.size(); ++i) {
        if (label[i] == '&') {
            if (label[i + 1] != '&') {
                return static_cast<char>(std::toupper(static_cast<unsigned char>(label[i + 1])));
            }
            ++i;
        }
    }
    return 0;
}

struct Layout {
    SIZE size{};
    std::vector<RECT> items;  // popup coordinates
    LONG accelerator_left = 0;
};

LONG text_width(HDC dc, std::string_view text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

Layout lay_out(Window& top, Menu const& menu) {
    HDC const dc = platform::gdi::create_dc(top.top->backing, {0, 0}, RECT{});
    SelectObject(dc, menu_font());
    LONG const item_height = platform::gdi::font_metrics(menu_font()).tmHeight + kItemPadding;
    LONG label_width = 0;
    LONG accelerator_width = 0;
    for (MenuItem const& item : menu.items) {
        label_width = std::max(label_width, text_width(dc, plain_label(item)));
        accelerator_width = std::max(accelerator_width, text_width(dc, accelerator_of(item)));
    }
    platform::gdi::destroy_dc(dc);

    Layout layout;
    LONG const inner_width = kTextLeft + label_width +
                             (accelerator_width > 0 ? kAcceleratorGap + accelerator_width : 0) +
                             kTextRight;
    LONG y = kFrame;
    for (MenuItem const& item : menu.items) {
        LONG const h = item.separator() ? kSeparatorHeight : item_height;
        layout.items.push_back({kFrame, y, kFrame + inner_width, y + h});
        y += h;
    }
    layout.accelerator_left = kFrame + kTextLeft + label_width + kAcceleratorGap;
    layout.size = {inner_width + 2 * kFrame, y + kFrame};
    return layout;
}

void draw_item(HDC dc, MenuItem const& item, RECT const& r, LONG accelerator_left, bool selected) {
    if (item.separator()) {
        LONG const mid = (r.top + r.bottom) / 2;
        platform::gdi::draw_line(dc, {r.left + 1, mid - 1}, {r.right - 1, mid - 1},
                                 GetSysColor(COLOR_BTNSHADOW));
        platform::gdi::draw_line(dc, {r.left + 1, mid}, {r.right - 1, mid},
                                 GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    }
    if (selected) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    }
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
    std::string_view const label = label_of(item);
    RECT label_rect{r.left + kTextLeft, r.top, r.right, r.bottom};
    DrawTextA(dc, label.data(), static_cast<int>(label.size()), &label_rect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    std::string_view const accelerator = accelerator_of(item);
    RECT accelerator_rect{accelerator_left, r.top, r.right, r.bottom};
    DrawTextA(dc, accelerator.data(), static_cast<int>(accelerator.size()), &accelerator_rect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

SurfaceId create_popup(Window const& owner, SIZE size, POINT at, cairo_surface_t* backing) {
    SurfaceCreateParams params;
    params.kind = SurfaceKind::popup;
    params.width = size.cx;
    params.height = size.cy;
    params.position = at;
    params.backing = backing;
    params.owner = owner.top->surface;
    SurfaceId const surface = backend().create(params);
    backend().set_pointer_shape(surface, PointerShape::arrow);
    return surface;
}

// The popup's own surface and backing store, alive for one tracking.
class PopupSurface {
public:
    PopupSurface(Window const& owner, SIZE size, POINT at)
        : backing_(create_backing(size.cx, size.cy, backend().scale())),
          surface_(create_popup(owner, size, at, backing_)) {}
    PopupSurface(PopupSurface const&) = delete;
    PopupSurface& operator=(PopupSurface const&) = delete;
    ~PopupSurface() {
        backend().destroy(surface_);
        cairo_surface_destroy(backing_);
    }

    SurfaceId surface() const { return surface_; }
    cairo_surface_t* backing() const { return backing_; }
    // The display shows the popup at another scale: `backing`, painted whole at that scale,
    // takes the old one's place.
    void replace(cairo_surface_t* backing) {
        backend().replace_backing(surface_, backing);
        cairo_surface_destroy(std::exchange(backing_, backing));
    }
    // Presents the whole popup; the first time also maps it.
    void present(SIZE size) {
        if (!shown_) {
            backend().show(surface_, true);
            shown_ = true;
        }
        backend().present(surface_, {0, 0, size.cx, size.cy});
    }

private:
    cairo_surface_t* backing_;
    SurfaceId surface_;
    bool shown_ = false;
};

void paint(cairo_surface_t* backing, Menu const& menu, Layout const& layout, int selected) {
    RECT frame{0, 0, layout.size.cx, layout.size.cy};
    HDC const dc = platform::gdi::create_dc(backing, {0, 0}, frame);
    FillRect(dc, &frame, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
    SelectObject(dc, menu_font());
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        draw_item(dc, menu.items[i], layout.items[i], layout.accelerator_left,
                  static_cast<int>(i) == selected);
    }
    platform::gdi::destroy_dc(dc);
}

void draw(PopupSurface& popup, Menu const& menu, Layout const& layout, int selected) {
    paint(popup.backing(), menu, layout, selected);
    popup.present(layout.size);
}

// A new scale for the popup is taken at once; one for another window too, which repaints it.
void rescale(PopupSurface& popup, Menu const& menu, Layout const& layout, int selected,
             Event const& ev) {
    if (ev.surface != popup.surface()) {
        dispatch_event(ev);
        return;
    }
    cairo_surface_t* const backing = create_backing(layout.size.cx, layout.size.cy, ev.scale);
    paint(backing, menu, layout, selected);
    popup.replace(backing);
}

int item_at(Menu const& menu, Layout const& layout, int x, int y) {
    for (std::size_t i = 0; i < layout.items.size(); ++i) {
        if (!menu.items[i].separator() && contains(layout.items[i], x, y)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int step(Menu const& menu, int from, int direction) {
    int const count = static_cast<int>(menu.items.size());
    for (int n = 1; n <= count; ++n) {
        int const i = ((from + direction * n) % count + count) % count;
        if (!menu.items[i].separator()) {
            return i;
        }
    }
    return -1;
}

// The state of one tracking: the selected entry, and whether it ended (chosen >= 0: an entry).
struct Tracking {
    int selected = -1;
    bool done = false;
    int chosen = -1;
    void choose(int item) {
        done = true;
        chosen = item;
    }
};

void track_key(Menu const& menu, UINT key, Tracking& t) {
    switch (key) {
        case VK_UP:
        case VK_DOWN:
            t.selected =
                step(menu, t.selected < 0 && key == VK_UP ? 0 : t.selected, key == VK_UP ? -1 : 1);
            return;
        case VK_RETURN:
            if (t.selected >= 0) {
                t.choose(t.selected);
            }
            return;
        case VK_ESCAPE:
        case VK_MENU:
            t.done = true;
            return;
        default:
            break;
    }
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        char const letter = mnemonic_of(menu.items[i]);
        if (letter != 0 && static_cast<UINT>(letter) == key) {
            t.choose(static_cast<int>(i));
            return;
        }
    }
}

// The surfaces that one tracking listens to.
struct Surfaces {
    SurfaceId owner = kNoSurface;
    SurfaceId popup = kNoSurface;
};

// Pointer input on the popup, in its coordinates; outside it (the display reports a press
// anywhere while a popup holds the pointer) a press cancels.
void track_pointer(Menu const& menu, Layout const& layout, Event const& ev, Tracking& t) {
    bool const inside = contains(RECT{0, 0, layout.size.cx, layout.size.cy}, ev.x, ev.y);
    t.selected = item_at(menu, layout, ev.x, ev.y);
    if (ev.type == Event::Type::mouse_down && !inside) {
        t.done = true;
    }
    if (ev.type == Event::Type::mouse_up && t.selected >= 0) {
        t.choose(t.selected);
    }
}

// Input for the menu is consumed (true). The rest is dispatched once the menu is gone: a change of
// the owner's state, or anything done to another window but moving the mouse over it or showing
// it again, ends the menu first. Keys come to the owner, which keeps the focus; a press on the
// owner cancels.
bool track_event(Menu const& menu, Layout const& layout, Surfaces surfaces, Event const& ev,
                 Tracking& t) {
    bool const passive = ev.type == Event::Type::expose || ev.type == Event::Type::mouse_move ||
                         ev.type == Event::Type::caret_blink_changed;
    bool const pointer = ev.type == Event::Type::mouse_down || ev.type == Event::Type::mouse_up ||
                         ev.type == Event::Type::mouse_move;
    if (ev.surface == surfaces.popup) {
        if (pointer) {
            track_pointer(menu, layout, ev, t);
        } else if (!passive && ev.type != Event::Type::key_down && ev.type != Event::Type::key_up &&
                   ev.type != Event::Type::text) {
            t.done = true;
        }
        return true;
    }
    if (ev.surface != surfaces.owner) {
        t.done = t.done || !passive;
        return false;
    }
    switch (ev.type) {
        case Event::Type::key_down:
            track_key(menu, ev.key, t);
            return true;
        case Event::Type::mouse_move:
            t.selected = -1;
            return true;
        case Event::Type::mouse_down:
            t.done = true;
            return true;
        case Event::Type::mouse_up:
        case Event::Type::key_up:
        case Event::Type::text:
            return true;
        case Event::Type::expose:
        case Event::Type::scale_changed:        // taken before (rescale)
        case Event::Type::caret_blink_changed:  // for no surface
            return false;
        case Event::Type::close:
        case Event::Type::focus_request:
        case Event::Type::focus_in:
        case Event::Type::focus_out:
        case Event::Type::minimised:
        case Event::Type::restored:
            t.done = true;
            return false;
    }
    return false;
}

// The menu being tracked, as the window observer may ask for it; none while no menu is open.
std::optional<OpenPopupMenu>& open_menu() {
    static std::optional<OpenPopupMenu> menu;
    return menu;
}

// While it lives, the layer knows the open popup (input may be queued to it, an observer may ask
// for it) and the window observer hears of it: opened with its entries' boxes, the selection,
// closed.
class OpenPopup {
public:
    OpenPopup(HWND top, HMENU menu, SurfaceId surface, Layout const& layout) {
        state().popup = surface;
        open_menu() = OpenPopupMenu{top, menu, layout.items, -1};
        if (WindowObserver* o = observer()) {
            o->popup_opened(top, menu, layout.items);
        }
    }
    OpenPopup(OpenPopup const&) = delete;
    OpenPopup& operator=(OpenPopup const&) = delete;
    ~OpenPopup() {
        state().popup = kNoSurface;
        open_menu().reset();
        if (WindowObserver* o = observer()) {
            o->popup_closed();
        }
    }
    void selected(int item) const {
        open_menu()->selected = item;
        if (WindowObserver* o = observer()) {
            o->popup_selected(item);
        }
    }
};

}  // namespace

UINT_PTR track_popup(HWND top, HMENU menu, POINT at, bool from_keyboard) {
    Window* w = find(top);
    Menu* m = find_menu(menu);
    if (w == nullptr || m == nullptr || m->items.empty() || !w->top->shown) {
        return 0;
    }
    Layout const layout = lay_out(*w, *m);
    UINT_PTR id = 0;
    std::vector<Event> deferred;
    {
        PopupSurface popup(*w, layout.size, at);
        OpenPopup const open(top, menu, popup.surface(), layout);
        Surfaces const surfaces{w->top->surface, popup.surface()};
        Tracking t;
        t.selected = from_keyboard ? step(*m, -1, 1) : -1;
        int drawn = -2;
        HoldScope const tracking(false);
        while (!t.done) {
            m = find_menu(menu);
            if (find(top) == nullptr || m == nullptr) {
                return 0;
            }
            if (t.selected != drawn) {
                draw(popup, *m, layout, t.selected);
                drawn = t.selected;
                open.selected(t.selected);
            }
            Event ev;
            if (!next_input(ev, kWaitForever)) {
                continue;
            }
            if (ev.type == Event::Type::scale_changed) {
                rescale(popup, *m, layout, drawn, ev);
            } else if (!track_event(*m, layout, surfaces, ev, t)) {
                deferred.push_back(ev);
            }
        }
        id = t.chosen >= 0 ? m->items[t.chosen].id : 0;
    }
    for (Event const& ev : deferred) {
        dispatch_event(ev);
    }
    return id;
}

}  // namespace platform::user::detail

namespace platform::user {

std::optional<OpenPopupMenu> open_popup_menu() {
    return detail::open_menu();
}

}  // namespace platform::user
