// Modal dialogs from templates: creation of the dialog and its controls, WM_INITDIALOG, the
// first focus, showing, the modal loop and the end.
#include "platform/gdi/gdi.h"
#include "platform/user/dialog_manager.h"
#include "platform/user/dialog_units.h"
#include "platform/user/event_loop.h"
#include "platform/user/focus.h"
#include "platform/user/geometry.h"
#include "platform/user/painting.h"
#include "platform/user/rect_ops.h"

namespace platform::user::detail {

namespace {

WindowKind kind_of(ControlClass control_class) {
    switch (control_class) {
        case ControlClass::button:
            return WindowKind::button;
        case ControlClass::edit:
            return WindowKind::edit;
        case ControlClass::static_text:
            break;
    }
    return WindowKind::static_text;
}

WNDPROC procedure_of(WindowKind kind) {
    switch (kind) {
        case WindowKind::edit:
            return edit_procedure;
        case WindowKind::button:
            return button_procedure;
        case WindowKind::static_text:
        case WindowKind::dialog:
            break;
    }
    return static_procedure;
}

void create_control(HWND dialog, DialogItemTemplate const& item, SIZE base, HFONT font) {
    WindowCreateParams params;
    params.kind = kind_of(item.control_class);
    params.proc = procedure_of(params.kind);
    params.parent = dialog;
    params.id = item.id;
    params.text = item.text;
    params.style = item.style | WS_CHILD;
    params.ex_style = item.ex_style;
    params.rect = units_to_pixels(base, item.x, item.y, item.cx, item.cy);
    bool const icon =
        params.kind == WindowKind::static_text && (item.style & SS_TYPEMASK) == SS_ICON;
    if (icon) {
        // An icon control takes the size of its icon.
        params.rect.right = params.rect.left + GetSystemMetrics(SM_CXICON);
        params.rect.bottom = params.rect.top + GetSystemMetrics(SM_CYICON);
        params.text.clear();
    }
    HWND const control = create_window(std::move(params));
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (icon) {
        SendMessageA(control, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(item.icon_resource)),
                     0);
    }
}

HWND create_dialog(DialogTemplate const& t, HWND owner, WNDPROC proc) {
    HFONT own_font = nullptr;
    if ((t.style & DS_SETFONT) != 0) {
        LOGFONT const logfont = dialog_logfont(t);
        own_font = CreateFontIndirectA(&logfont);
    }
    HFONT const font =
        own_font != nullptr ? own_font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    SIZE const base = base_units(font);

    WindowCreateParams params;
    params.kind = WindowKind::dialog;
    params.proc = proc;
    params.text = t.caption;
    params.style = t.style & ~WS_VISIBLE;  // shown after WM_INITDIALOG and the first paint
    params.ex_style = t.ex_style;
    RECT const size = units_to_pixels(base, 0, 0, t.cx, t.cy);
    params.rect = {0, 0, size.right, size.bottom};
    HWND const dialog = create_window(std::move(params));
    Window& w = *find(dialog);
    w.font = font;
    w.top->own_font = own_font;
    attach_surface(w, owner);
    // The display maps the window while its controls are made and painted; the first frame is
    // put whole once both are done.
    backend().prepare_show(w.top->surface);
    for (DialogItemTemplate const& item : t.items) {
        create_control(dialog, item, base, font);
    }
    return dialog;
}

// Paints the whole dialog, then maps it on the display and presents it.
void show_dialog(HWND dialog) {
    Window* w = find(dialog);
    w->style |= WS_VISIBLE;
    invalidate(*w, client_rect(*w), true);
    paint_tree(dialog);
    if ((w = find(dialog)) == nullptr) {
        return;
    }
    TopLevel& top = *w->top;
    top.shown = true;
    top.dirty = {};
    backend().show(top.surface, true);
    backend().present(top.surface, client_rect(*w));
    if (WindowObserver* o = observer()) {
        o->shown(dialog, true);
    }
    end_if_closed_during_hold();
}

// WM_INITDIALOG, then the focus: the first tab stop when the procedure returns TRUE; else
// wherever the procedure put it, or on the dialog itself. That is where activation puts it.
void initialise(HWND dialog, LPARAM param) {
    Window* w = find(dialog);
    HWND const first = next_tab_stop(*w, nullptr, false);
    bool const default_focus =
        SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) != 0;
    if (find(dialog) == nullptr) {
        return;
    }
    if (default_focus && first != nullptr && IsWindow(first)) {
        SetFocus(first);
    }
    if ((w = find(dialog)) == nullptr) {
        return;
    }
    HWND const focus = GetFocus();
    w->top->saved_focus = focus != nullptr && is_descendant_or_self(dialog, focus) ? focus : dialog;
}

// The dialog ends: its owner (or, for a dialog without one, the window that was active before
// it) is enabled and active again before the dialog is destroyed.
INT_PTR finish(HWND dialog, HWND owner, bool owner_was_enabled, HWND active_before) {
    Window* w = find(dialog);
    INT_PTR const result = w != nullptr ? w->top->result : -1;
    if (owner != nullptr && owner_was_enabled) {
        EnableWindow(owner, TRUE);
    }
    if (w != nullptr && w->top->shown) {
        w->top->shown = false;
        backend().show(w->top->surface, false);
        if (WindowObserver* o = observer()) {
            o->shown(dialog, false);
        }
    }
    HWND const next = owner != nullptr ? owner : active_before;
    if (IsWindow(next) && IsWindowEnabled(next)) {
        activate_window(next, true);
    } else {
        deactivate_window(dialog);
    }
    destroy_window(dialog);
    return result;
}

}  // namespace

}  // namespace platform::user::detail

namespace platform::user {

INT_PTR dialog_box(int templateId, HWND owner, WNDPROC proc, LPARAM param) {
    using namespace detail;
    DialogTemplate const* t = Resources::instance().dialog(templateId);
    if (t == nullptr || proc == nullptr) {
        return -1;
    }
    Window* o = find(owner);
    HWND const owner_top = o != nullptr ? top_level_of(*o)->handle : nullptr;
    HWND const active_before = state().active;
    if (active_before != nullptr) {
        deactivate_window(active_before);
    }
    HWND const dialog = create_dialog(*t, owner_top, proc);
    bool owner_was_enabled = false;
    try {
        initialise(dialog, param);
        owner_was_enabled = owner_top != nullptr && IsWindowEnabled(owner_top);
        if (owner_top != nullptr) {
            EnableWindow(owner_top, FALSE);
        }
        Window* w = find(dialog);
        if (w != nullptr && !w->top->ended) {
            show_dialog(dialog);
            activate_window(dialog, true);
            run_modal_loop(dialog);
        }
    } catch (ClosedDuringHold const&) {
        // The program ends: this dialog ends on the way out as it would on a close.
        finish(dialog, owner_top, owner_was_enabled, active_before);
        throw;
    }
    return finish(dialog, owner_top, owner_was_enabled, active_before);
}

}  // namespace platform::user

BOOL EndDialog(HWND dialog, INT_PTR result) {
    platform::user::detail::Window* w = platform::user::detail::find(dialog);
    if (w == nullptr || w->kind != platform::user::detail::WindowKind::dialog) {
        return FALSE;
    }
    w->top->ended = true;
    w->top->result = result;
    return TRUE;
}
