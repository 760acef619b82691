/*
 * Writes the properties through which a window describes itself to the window manager, and reads
 * back those that tell its state or the manager's presence. Writes go through set_cardinal,
 * set_atoms and set_utf8, which replace the whole property, or through Xlib's own setters; they
 * are only buffered requests. Reads go through read_items and wait for the server's reply. Nothing
 * is remembered here between calls: the properties on the server are the only state.
 */
#include "platform/backend/x11/window_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/x11/icon_property.h"

namespace platform::x11 {
namespace {

// Memory that Xlib allocates is released with XFree, not delete. unique_ptr skips the deleter for
// a null pointer, so a read that returned no data needs no special case.
struct XFreeDeleter {
    void operator()(void* p) const { XFree(p); }
};
template <typename T>
using XPtr = std::unique_ptr<T, XFreeDeleter>;

// Xlib takes format-32 data as an array of long, even where a long has 64 bits, so the values must
// not be narrowed to 32-bit integers. `count` is in items, not bytes.
void set_cardinal(Display* display, Window window, Atom property, unsigned long const* values,
                  int count) {
    XChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char const*>(values), count);
}

void set_atoms(Display* display, Window window, Atom property, std::vector<Atom> const& atoms) {
    XChangeProperty(display, window, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char const*>(atoms.data()), int(atoms.size()));
}

// Format 8 makes the count one of bytes; the terminating NUL is not sent.
void set_utf8(Display* display, Window window, Atoms const& atoms, Atom property,
              std::string const& text) {
    XChangeProperty(display, window, property, atoms.utf8_string, 8, PropModeReplace,
                    reinterpret_cast<unsigned char const*>(text.data()), int(text.size()));
}

// Format-32 items of a property of the given type (empty when absent or of another type).
std::vector<unsigned long> read_items(Display* display, Window window, Atom property, Atom type) {
    Atom actual_type = None;
    int actual_format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* raw = nullptr;
    // The length is in 32-bit units, so at most 64 items are read and a longer property is cut
    // there.
    int const status = XGetWindowProperty(display, window, property, 0, 64, False, type,
                                          &actual_type, &actual_format, &count, &remaining, &raw);
    XPtr<unsigned char> data(raw);
    // Success alone is not enough: an absent property also gives Success, with type None and
    // format 0, and one of another type comes back with its actual type and no items.
    if (status != Success || actual_type != type || actual_format != 32) {
        return {};
    }
    auto const* items = reinterpret_cast<unsigned long const*>(data.get());
    // cppcheck-suppress returnDanglingLifetime ; the vector copies the items before data is freed
    return {items, items + count};
}

// An owned window is placed so that its client area is centred on its owner's: its position is
// that of its client area (static gravity), whatever frame the manager puts around it.
void set_size_hints(XSizeHints& hints, SurfaceCreateParams const& params, POINT position,
                    bool owned) {
    hints.flags = PPosition | PSize;
    hints.x = position.x;
    hints.y = position.y;
    if (owned) {
        hints.flags |= PWinGravity;
        hints.win_gravity = StaticGravity;
    }
    hints.width = params.width;
    hints.height = params.height;
    // Equal minimum and maximum sizes tell the manager that the window cannot be resized: 400 by
    // 300 is then both the smallest and the largest size.
    if (params.fixed_size) {
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = hints.max_width = params.width;
        hints.min_height = hints.max_height = params.height;
    }
}

// _MOTIF_WM_HINTS of a fixed-size window: moved, closed and (unless owned) minimised, with a
// title, a border and a window menu, but neither resized nor maximised.
void set_motif_hints(Display* display, Window window, Atoms const& atoms, bool owned) {
    // The bits add up to flags 3, functions 44 and decorations 58 for a window without an owner,
    // and to 3, 36 and 26 for an owned one.
    constexpr unsigned long kFunctionsGiven = 1;
    constexpr unsigned long kDecorationsGiven = 2;
    constexpr unsigned long kMove = 4;  // functions
    constexpr unsigned long kMinimise = 8;
    constexpr unsigned long kClose = 32;
    constexpr unsigned long kBorder = 2;  // decorations
    constexpr unsigned long kTitle = 8;
    constexpr unsigned long kMenu = 16;
    constexpr unsigned long kMinimiseButton = 32;
    // flags, functions, decorations, input mode, status
    unsigned long const hints[5] = {kFunctionsGiven | kDecorationsGiven,
                                    kMove | kClose | (owned ? 0 : kMinimise),
                                    kBorder | kTitle | kMenu | (owned ? 0 : kMinimiseButton), 0, 0};
    XChangeProperty(display, window, atoms.motif_wm_hints, atoms.motif_wm_hints, 32,
                    PropModeReplace, reinterpret_cast<unsigned char const*>(hints), 5);
}

}  // namespace

// The states are written straight into _NET_WM_STATE, which a manager takes up when the window is
// mapped; for a mapped window they are changed by a message to the root instead. So this belongs
// before the map.
void set_initial_properties(Display* display, Window window, Atoms const& atoms,
                            SurfaceCreateParams const& params, WindowClass const& window_class,
                            Placement const& placement) {
    Window const owner = placement.owner;
    XPtr<XSizeHints> size_hints(XAllocSizeHints());
    set_size_hints(*size_hints, params, placement.position, owner != None);
    XPtr<XWMHints> wm_hints(XAllocWMHints());
    wm_hints->flags = InputHint | StateHint;
    wm_hints->input = True;
    wm_hints->initial_state = NormalState;
    // XClassHint wants mutable char pointers, hence the copies, which must live until the call
    // below returns.
    std::string instance = window_class.instance;
    std::string name = window_class.name;
    XClassHint class_hint{instance.data(), name.data()};
    // Also sets WM_CLIENT_MACHINE and WM_LOCALE_NAME.
    Xutf8SetWMProperties(display, window, params.title.c_str(), params.title.c_str(), nullptr, 0,
                         size_hints.get(), wm_hints.get(), &class_hint);
    // Adds the UTF-8 _NET_WM names; its null hints leave the size, manager and class hints just
    // set as they are.
    set_title(display, window, atoms, params.title);

    // Without WM_DELETE_WINDOW a manager can close the window only by cutting the client's
    // connection. Announcing the ping obliges the program to answer it.
    Atom protocols[] = {atoms.wm_delete_window, atoms.net_wm_ping};
    XSetWMProtocols(display, window, protocols, 2);
    // The process id means something only together with WM_CLIENT_MACHINE, which the call above
    // has set.
    unsigned long const pid = static_cast<unsigned long>(getpid());
    set_cardinal(display, window, atoms.net_wm_pid, &pid, 1);
    set_atoms(display, window, atoms.net_wm_window_type,
              {owner != None ? atoms.net_wm_window_type_dialog : atoms.net_wm_window_type_normal});
    std::vector<Atom> states;
    if (owner != None) {
        XSetTransientForHint(display, window, owner);
        states = {atoms.net_wm_state_skip_taskbar, atoms.net_wm_state_skip_pager};
    }
    if (params.modal) {
        states.push_back(atoms.net_wm_state_modal);
    }
    if (!states.empty()) {
        set_atoms(display, window, atoms.net_wm_state, states);
    }
    if (params.fixed_size) {
        set_motif_hints(display, window, atoms, owner != None);
    }
    // Zero stands for no known time and must not be written: a _NET_WM_USER_TIME of 0 asks the
    // manager not to focus the window when it is mapped.
    if (placement.user_time != 0) {
        set_user_time(display, window, atoms, placement.user_time);
    }
    if (!placement.startup_id.empty()) {
        set_utf8(display, window, atoms, atoms.net_startup_id, std::string(placement.startup_id));
    }
}

void set_user_time(Display* display, Window window, Atoms const& atoms, Time time) {
    unsigned long const value = time;
    set_cardinal(display, window, atoms.net_wm_user_time, &value, 1);
}

// A menu gets only its class, its owner and its type: it has no title and takes part in no
// WM_PROTOCOLS.
void set_popup_properties(Display* display, Window window, Atoms const& atoms,
                          WindowClass const& window_class, Window owner) {
    std::string instance = window_class.instance;
    std::string name = window_class.name;
    XClassHint class_hint{instance.data(), name.data()};
    XSetClassHint(display, window, &class_hint);
    XSetTransientForHint(display, window, owner);
    set_atoms(display, window, atoms.net_wm_window_type, {atoms.net_wm_window_type_popup_menu});
}

// The copy supplies the terminating NUL that a string_view need not have. The title goes out both
// as the older WM_NAME and WM_ICON_NAME and as their _NET_WM counterparts.
void set_title(Display* display, Window window, Atoms const& atoms, std::string_view title) {
    std::string const text(title);
    Xutf8SetWMProperties(display, window, text.c_str(), text.c_str(), nullptr, 0, nullptr, nullptr,
                         nullptr);
    set_utf8(display, window, atoms, atoms.net_wm_name, text);
    set_utf8(display, window, atoms, atoms.net_wm_icon_name, text);
}

void set_icons(Display* display, Window window, Atoms const& atoms, IconPixels const& big,
               IconPixels const& small) {
    std::vector<unsigned long> const data = net_wm_icon(big, small);
    // With both images empty the property is deleted, so that an earlier icon does not linger.
    // Otherwise images of 32 by 32 and 16 by 16 make 1026 + 258 = 1284 items.
    if (data.empty()) {
        XDeleteProperty(display, window, atoms.net_wm_icon);
        return;
    }
    set_cardinal(display, window, atoms.net_wm_icon, data.data(), int(data.size()));
}

// The manager writes WM_STATE, whose type is the same atom as its name. Absent means that no state
// could be read, and is kept apart from withdrawn, which also covers any value other than normal
// and iconic.
WmState read_wm_state(Display* display, Window window, Atoms const& atoms) {
    std::vector<unsigned long> const items =
        read_items(display, window, atoms.wm_state, atoms.wm_state);
    if (items.empty()) {
        return WmState::absent;
    }
    switch (items[0]) {
        case NormalState:
            return WmState::normal;
        case IconicState:
            return WmState::iconic;
        default:
            return WmState::withdrawn;
    }
}

// A missing _NET_WM_STATE reads as an empty list, hence as not hidden.
bool has_hidden_state(Display* display, Window window, Atoms const& atoms) {
    auto const states = read_items(display, window, atoms.net_wm_state, XA_ATOM);
    return std::ranges::find(states, atoms.net_wm_state_hidden) != states.end();
}

bool window_manager_running(Display* display, Window root, Atoms const& atoms) {
    auto const named = read_items(display, root, atoms.net_supporting_wm_check, XA_WINDOW);
    if (named.empty()) {
        return false;
    }
    // The root's property can outlast the manager that set it, so the window it names must carry
    // the property too and name itself. If that window is gone, the BadWindow goes to the
    // installed error handler, and once that returns, the read comes back empty.
    auto const own =
        read_items(display, Window(named[0]), atoms.net_supporting_wm_check, XA_WINDOW);
    return !own.empty() && own[0] == named[0];
}

}  // namespace platform::x11
