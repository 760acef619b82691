// The keys of a window's note (see user::set_accessible_note) for a screen reader's user, after
// the screen reader has heard them: F2 in a window that has a note gives the note the screen
// reader's focus; there Left and Right move its caret by character (by word with Control), Home
// and End to its ends, and Escape, Tab or F2 give the focus back to the window's control. While
// the note has the focus every key is the note's, so none reaches the program (a key with Alt
// leaves the note and goes on to the program, as do modifiers alone). Only while a screen reader
// listens to the keys: without one, every key is the program's.
#pragma once

#include "platform/a11y/accessible_tree.h"
#include "platform/a11y/key_listeners.h"
#include "platform/backend/key_watcher.h"

namespace platform::a11y {

class NoteKeys final : public KeyWatcher {
public:
    // The listeners hear every key first.
    NoteKeys(AccessibleTree& tree, KeyListeners& listeners) : tree_(tree), listeners_(listeners) {}

    // True when a listener or the note takes the key (the layer then never sees it).
    bool key(DisplayKey const& key) override;

private:
    // A press while the note of `top` has the focus.
    void read(HWND top, DisplayKey const& key);

    bool note_key(DisplayKey const& key);

    AccessibleTree& tree_;
    KeyListeners& listeners_;
};

}  // namespace platform::a11y
