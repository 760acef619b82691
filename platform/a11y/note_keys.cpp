/*
 * Offers a key to the listeners first, and lets the note have it only if none consumes it and some
 * are still registered. The note's focus and caret live in the tree, and keys become calls that
 * change them. Caret steps are worked out on a per-character map of the note's text, read anew for
 * each key that needs it.
 */
#include "platform/a11y/note_keys.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/a11y/text_boundaries.h"
#include "platform/user/user.h"
#include "platform/user/window_observer.h"

namespace platform::a11y {

namespace {

constexpr unsigned kControl = 4;
constexpr unsigned kAlt = 8;

bool is_modifier(UINT key) {
    return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU;
}

std::vector<bool> word_characters(std::string const& s) {
    std::vector<bool> word;
    for (gchar const* p = s.c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
        word.push_back(g_unichar_isalnum(g_utf8_get_char(p)) != 0);
    }
    return word;
}

// Where the caret goes from `caret` for a key of the note; -1: the key moves nothing.
int caret_after(UINT key, bool by_word, int caret, std::vector<bool> const& word) {
    int const count = static_cast<int>(word.size());
    switch (key) {
        case VK_HOME:
            return 0;
        case VK_END:
            return count;
        case VK_LEFT:  // by word: to the start of the word before the caret
            if (caret == 0) {
                return 0;
            }
            // In "go up" from caret 3, character 2 is the space that belongs to "go ", so the
            // caret lands on 0; looking from caret 3 itself would find "up" and stay there.
            return by_word ? text_span(word, caret - 1, Boundary::word_start, Side::at).start
                           : caret - 1;
        case VK_RIGHT:  // by word: to the start of the next word
            return by_word ? text_span(word, caret, Boundary::word_start, Side::at).end
                           : std::min(caret + 1, count);
        default:
            return -1;
    }
}

}  // namespace

bool NoteKeys::key(DisplayKey const& key) {
    if (listeners_.key(key)) {
        return true;
    }
    // Asked after the offer, since a lost connection empties the list during it and the key is
    // then the program's.
    return listeners_.listening() && note_key(key);
}

bool NoteKeys::note_key(DisplayKey const& key) {
    HWND const top = GetActiveWindow();
    if (!tree_.note_focused(top)) {
        // The tree is asked for the focus only on an F2 press without Control or Alt; with no note
        // it returns false and the key passes on.
        return key.pressed && key.key == VK_F2 && (key.state & (kControl | kAlt)) == 0 &&
               tree_.focus_note(top, true);
    }
    // Tested before Alt, so that pressing Alt by itself does not yet leave the note.
    if (is_modifier(key.key)) {
        return false;
    }
    if ((key.state & kAlt) != 0) {
        tree_.focus_note(top, false);
        return false;
    }
    if (key.pressed) {
        read(top, key);
    }
    return true;
}

void NoteKeys::read(HWND top, DisplayKey const& key) {
    if (key.key == VK_ESCAPE || key.key == VK_TAB || key.key == VK_F2) {
        tree_.focus_note(top, false);
        return;
    }
    std::vector<bool> const word = word_characters(user::accessible_note(top));
    int const caret =
        caret_after(key.key, (key.state & kControl) != 0, tree_.note_caret(top), word);
    if (caret >= 0) {
        tree_.move_note_caret(top, caret);
    }
}

}  // namespace platform::a11y
