// The accessible objects that stand for the layer's windows, as ATK object types: one base type
// (parent, children, name, states, position) and one type per kind of window, each adding the
// interfaces of its kind: a window, an editable text, a pressable button, a popup menu and its
// entries. The root, the application, is of the base type. Every object reads the layer's state
// through its tree when asked, so it never keeps a copy that could go stale; an object whose window
// is gone is defunct and answers nothing.
#pragma once

#include "platform/a11y/atk_headers.h"

#include "platform/types.h"

namespace platform::a11y {

class AccessibleTree;

enum class ObjectKind : unsigned char {
    application,
    window,
    edit,
    button,
    check_box,
    label,
    image,
    menu,
    item,
    // Beside a top-level window's controls, never drawn (their wnd is the window's): its status
    // bar and the notification in it, which tells what the program announces, and its note.
    status_bar,
    notification,
    note,
};

struct AccessibleObject {
    AtkObject parent;
    AccessibleTree* tree;
    ObjectKind kind;
    HWND wnd;  // the window it stands for; null for the application, a menu and its entries
    int item;  // a menu entry's place in its menu, else -1
    gboolean defunct;
    gchar* name;         // the last name given out, owned
    gchar* description;  // the last description given out, owned
};

// A new object (one reference, the caller's) of the type for `kind`, with its role and parent.
AtkObject* new_accessible(ObjectKind kind, AccessibleTree& tree, HWND wnd, int item,
                          AtkObject* parent);
AccessibleObject* accessible_of(AtkObject* object);
// One of what a top-level window has beside its controls (a status bar, a notification, a note).
inline bool is_extra(AccessibleObject const& object) {
    return object.kind == ObjectKind::status_bar || object.kind == ObjectKind::notification ||
           object.kind == ObjectKind::note;
}
// The window is gone: the object tells its listeners and answers nothing more.
void make_defunct(AtkObject* object);

}  // namespace platform::a11y
