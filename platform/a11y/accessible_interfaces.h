// The ATK interfaces of the accessible object types, each filled in by its own init function
// (for g_type_add_interface_static). Internal to platform/a11y.
#pragma once

#include "platform/a11y/accessible_object.h"

namespace platform::a11y {

inline AccessibleObject* self(gpointer object) {
    return reinterpret_cast<AccessibleObject*>(object);
}

inline bool alive(AccessibleObject const* o) {
    return o != nullptr && !o->defunct && o->tree != nullptr;
}

// AtkText: an edit's text, caret and selection; a label's text, read only.
void text_init(gpointer interface, gpointer data);
// AtkEditableText: an edit's, through the display's input path.
void editable_init(gpointer interface, gpointer data);

}  // namespace platform::a11y
