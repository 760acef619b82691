// The text interfaces: what a box or a label holds, read by character, word or line as the
// toolkits give it; an edit's caret and selection, read and set; where characters show; editing
// as typing would do it.
#include <algorithm>
#include <string>

#include "platform/a11y/accessible_interfaces.h"
#include "platform/a11y/accessible_tree.h"
#include "platform/a11y/text_boundaries.h"
#include "platform/user/user.h"
#include "platform/user/window_observer.h"

namespace platform::a11y {

namespace {

using Object = AccessibleObject;

// Gate for the caret, selection and point queries, which a label does not answer. A note fails it
// too, so the caret methods test for the note first.
bool is_edit(Object const* o) {
    return alive(o) && o->kind == ObjectKind::edit;
}

// A defunct object reads as an empty text, so the queries built on this see zero characters. The
// text is fetched again at each call, so offsets worked out from one result belong to that string
// alone.
std::string text_of(AtkText* text) {
    Object* o = self(text);
    if (!alive(o)) {
        return {};
    }
    if (o->kind == ObjectKind::note) {
        return user::accessible_note(o->wnd);
    }
    // An edit must be read from its window, because name_of leaves a box's content out of its
    // name. For a label the two are the same: its name is its text.
    return o->kind == ObjectKind::edit ? user::window_text(o->wnd) : o->tree->name_of(*o);
}

// ATK counts in characters while the layer's caret and selection count in UTF-8 bytes: "aé" is 3
// bytes but 2 characters. Offsets that cross between the two go through byte_of and character_of.
gint character_count(std::string const& s) {
    return static_cast<gint>(g_utf8_strlen(s.c_str(), static_cast<gssize>(s.size())));
}

// The byte offset of character `offset` (clamped to the text) and back.
std::size_t byte_of(std::string const& s, gint offset) {
    // The clamp is needed because g_utf8_offset_to_pointer walks on without looking for the end of
    // the string. In "aé", offset 2 gives byte 3, offset 9 is cut to 2 and gives 3 as well, and a
    // negative offset gives 0.
    gint const count = character_count(s);
    return static_cast<std::size_t>(
        g_utf8_offset_to_pointer(s.c_str(), std::clamp(offset, 0, count)) - s.c_str());
}

// A byte offset past the end counts as the end, and a character that is cut in two by the offset
// is not counted: in "aé", byte 3 gives 2 and byte 2 gives 1.
gint character_of(std::string const& s, std::size_t bytes) {
    return static_cast<gint>(
        g_utf8_strlen(s.c_str(), static_cast<gssize>(std::min(bytes, s.size()))));
}

// Characters [start, end) of `s`; end -1 is the end.
gchar* characters(std::string const& s, gint start, gint end) {
    // The end is settled first and the start is then held within it, so a reversed range gives an
    // empty string, not a bad call: for "hello", [4, 2) becomes [2, 2). The result is newly
    // allocated and the caller frees it.
    gint const count = character_count(s);
    if (end < 0 || end > count) {
        end = count;
    }
    start = CLAMP(start, 0, end);
    return g_utf8_substring(s.c_str(), start, end);
}

gchar* get_text(AtkText* text, gint start, gint end) {
    return characters(text_of(text), start, end);
}

gint get_character_count(AtkText* text) {
    return character_count(text_of(text));
}

gunichar get_character_at_offset(AtkText* text, gint offset) {
    std::string const s = text_of(text);
    // The offset just past the last character, where a caret may stand, has no character and gives
    // 0 like any other offset out of range.
    if (offset < 0 || offset >= character_count(s)) {
        return 0;
    }
    return g_utf8_get_char(g_utf8_offset_to_pointer(s.c_str(), offset));
}

// ---- By boundary -----------------------------------------------------------------------------

std::vector<bool> word_characters(std::string const& s) {
    // One flag for each character, not for each byte, so that an index here is an ATK offset. Only
    // letters and digits count as word characters: "don't 5" gives 1 1 1 0 1 0 1, which makes
    // "don" and "t" separate words.
    std::vector<bool> word;
    for (gchar const* p = s.c_str(); *p != '\0'; p = g_utf8_next_char(p)) {
        word.push_back(g_unichar_isalnum(g_utf8_get_char(p)) != 0);
    }
    return word;
}

// Sentences are not told apart from lines: the two sentence and the two line boundaries leave the
// switch and come back as Boundary::line.
Boundary boundary_of(AtkTextBoundary boundary) {
    switch (boundary) {
        case ATK_TEXT_BOUNDARY_CHAR:
            return Boundary::character;
        case ATK_TEXT_BOUNDARY_WORD_START:
            return Boundary::word_start;
        case ATK_TEXT_BOUNDARY_WORD_END:
            return Boundary::word_end;
        case ATK_TEXT_BOUNDARY_SENTENCE_START:
        case ATK_TEXT_BOUNDARY_SENTENCE_END:
        case ATK_TEXT_BOUNDARY_LINE_START:
        case ATK_TEXT_BOUNDARY_LINE_END:
            break;
    }
    return Boundary::line;
}

// Shared by all the boundary queries. The text is read once, and both the span and the returned
// characters come from that copy, so the offsets written out fit the string. Both out parameters
// are written unconditionally and must not be null.
gchar* piece(AtkText* text, gint offset, Boundary boundary, Side side, gint* start, gint* end) {
    std::string const s = text_of(text);
    TextSpan const span = text_span(word_characters(s), offset, boundary, side);
    *start = span.start;
    *end = span.end;
    return characters(s, span.start, span.end);
}

gchar* get_text_at_offset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start,
                          gint* end) {
    return piece(text, offset, boundary_of(boundary), Side::at, start, end);
}

gchar* get_text_before_offset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start,
                              gint* end) {
    return piece(text, offset, boundary_of(boundary), Side::before, start, end);
}

gchar* get_text_after_offset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start,
                             gint* end) {
    return piece(text, offset, boundary_of(boundary), Side::after, start, end);
}

gchar* get_string_at_offset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start,
                            gint* end) {
    // Sentence, line and paragraph granularity all keep this starting value. A word is asked for
    // by its start, so the answer equals that of get_text_at_offset with
    // ATK_TEXT_BOUNDARY_WORD_START.
    Boundary boundary = Boundary::line;
    if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
        boundary = Boundary::character;
    } else if (granularity == ATK_TEXT_GRANULARITY_WORD) {
        boundary = Boundary::word_start;
    }
    return piece(text, offset, boundary, Side::at, start, end);
}

// ---- The caret and the selection -------------------------------------------------------------

gint get_caret_offset(AtkText* text) {
    Object* o = self(text);
    // A note has no edit window behind it, so its caret is kept by the tree, under the top-level
    // window that the note belongs to.
    if (alive(o) && o->kind == ObjectKind::note) {
        return o->tree->note_caret(o->wnd);
    }
    if (!is_edit(o)) {
        return 0;
    }
    return character_of(user::window_text(o->wnd), user::caret_of(o->wnd));
}

// Selects characters [anchor, caret) of the edit (none when equal).
gboolean select_characters(AtkText* text, gint anchor, gint caret) {
    Object* o = self(text);
    if (!is_edit(o)) {
        return FALSE;
    }
    // Both offsets are turned to bytes against the same copy of the text. Out of range values are
    // clamped, so -1 means the start here, not the end as it does in get_text.
    std::string const s = user::window_text(o->wnd);
    user::select_text(o->wnd, byte_of(s, anchor), byte_of(s, caret));
    return TRUE;
}

gboolean set_caret_offset(AtkText* text, gint offset) {
    Object* o = self(text);
    if (alive(o) && o->kind == ObjectKind::note) {
        o->tree->move_note_caret(o->wnd, offset);
        return TRUE;
    }
    return select_characters(text, offset, offset);
}

gint get_n_selections(AtkText* text) {
    Object* o = self(text);
    if (!is_edit(o)) {
        return 0;
    }
    auto const [start, end] = user::selection_of(o->wnd);
    return start != end ? 1 : 0;
}

gchar* get_selection(AtkText* text, gint index, gint* start, gint* end) {
    Object* o = self(text);
    *start = *end = 0;
    // Once past this test the object needs no check of its own: the count is above 0 only for a
    // live edit. The offsets were zeroed before it, so a refused call still leaves defined values.
    if (index != 0 || get_n_selections(text) == 0) {
        return nullptr;
    }
    std::string const s = user::window_text(o->wnd);
    auto const [first, last] = user::selection_of(o->wnd);
    *start = character_of(s, first);
    *end = character_of(s, last);
    return characters(s, *start, *end);
}

// One selection at most, as in the toolkits' single-line entries.
gboolean add_selection(AtkText* text, gint start, gint end) {
    // An existing selection must be removed or replaced through set_selection first. An empty
    // range is refused, since it would only move the caret.
    return get_n_selections(text) == 0 && start != end ? select_characters(text, start, end)
                                                       : FALSE;
}

gboolean remove_selection(AtkText* text, gint index) {
    if (index != 0 || get_n_selections(text) == 0) {
        return FALSE;
    }
    // Selecting from the caret to itself drops the selection and leaves the caret where it is:
    // 2..5 with the caret at 5 becomes 5..5.
    gint const caret = get_caret_offset(text);
    return select_characters(text, caret, caret);
}

gboolean set_selection(AtkText* text, gint index, gint start, gint end) {
    // Unlike add_selection, this replaces a selection that is there, and it also works when there
    // is none.
    return index == 0 && start != end ? select_characters(text, start, end) : FALSE;
}

// ---- Where characters show -------------------------------------------------------------------

// The box of characters [start, end) in the coordinates asked for. A label's characters are
// shown by its whole box.
RECT characters_box(AtkText* text, gint start, gint end, AtkCoordType coords) {
    Object* o = self(text);
    if (!alive(o)) {
        return {};
    }
    // The whole box is the answer for a label or a note; only an edit narrows it to the characters
    // asked for. Either box is then moved by the same offset.
    RECT box = o->tree->box_of(*o);
    if (o->kind == ObjectKind::edit) {
        std::string const s = user::window_text(o->wnd);
        box = user::text_box(o->wnd, byte_of(s, start), byte_of(s, end));
    }
    POINT const offset = o->tree->offset_of(*o, coords);
    return {box.left + offset.x, box.top + offset.y, box.right + offset.x, box.bottom + offset.y};
}

void get_character_extents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height,
                           AtkCoordType coords) {
    // At the end of an edit's text both offsets clamp to the character count, so the box asked for
    // is that of an empty range.
    RECT const box = characters_box(text, offset, offset + 1, coords);
    *x = box.left;
    *y = box.top;
    *width = box.right - box.left;
    *height = box.bottom - box.top;
}

void get_range_extents(AtkText* text, gint start, gint end, AtkCoordType coords,
                       AtkTextRectangle* rect) {
    RECT const box = characters_box(text, start, end, coords);
    *rect = {box.left, box.top, box.right - box.left, box.bottom - box.top};
}

gint get_offset_at_point(AtkText* text, gint x, gint y, AtkCoordType coords) {
    Object* o = self(text);
    if (!is_edit(o)) {
        return -1;
    }
    // The reverse of characters_box: the offset is taken away to get back to the window's
    // coordinates. With an offset of (100, 50), the point (130, 60) is looked up at (30, 10).
    POINT const offset = o->tree->offset_of(*o, coords);
    std::size_t const at = user::text_offset_at(o->wnd, {x - offset.x, y - offset.y});
    // The miss must be caught before the conversion, because character_of would clamp npos and
    // report the end of the text.
    return at == std::string::npos ? -1 : character_of(user::window_text(o->wnd), at);
}

// The text has no attributes of its own: one run of none covers all of it (screen readers read
// a line run by run).
AtkAttributeSet* get_run_attributes(AtkText* text, gint, gint* start, gint* end) {
    *start = 0;
    *end = get_character_count(text);
    return nullptr;
}

AtkAttributeSet* get_default_attributes(AtkText*) {
    return nullptr;
}

}  // namespace

// Fills the interface's table in the form GObject calls for, and has no use for the user data.
// Slots that are not set here keep what ATK put in them.
void text_init(gpointer interface, gpointer) {
    auto* iface = static_cast<AtkTextIface*>(interface);
    iface->get_text = get_text;
    iface->get_character_count = get_character_count;
    iface->get_character_at_offset = get_character_at_offset;
    iface->get_text_at_offset = get_text_at_offset;
    iface->get_text_before_offset = get_text_before_offset;
    iface->get_text_after_offset = get_text_after_offset;
    iface->get_string_at_offset = get_string_at_offset;
    iface->get_caret_offset = get_caret_offset;
    iface->set_caret_offset = set_caret_offset;
    iface->get_n_selections = get_n_selections;
    iface->get_selection = get_selection;
    iface->add_selection = add_selection;
    iface->remove_selection = remove_selection;
    iface->set_selection = set_selection;
    iface->get_character_extents = get_character_extents;
    iface->get_range_extents = get_range_extents;
    iface->get_offset_at_point = get_offset_at_point;
    iface->get_run_attributes = get_run_attributes;
    iface->get_default_attributes = get_default_attributes;
}

// ---- AtkEditableText -------------------------------------------------------------------------

namespace {

// Editing goes through the box as typing would: it takes the focus, then the keys that make the
// change arrive, queued like the user's own.
void queue_key(HWND wnd, UINT key) {
    Event event;
    event.type = Event::Type::key_down;
    event.key = key;
    user::queue_input(wnd, event);
    event.type = Event::Type::key_up;
    user::queue_input(wnd, event);
}

void queue_typing(HWND wnd, std::string_view typed) {
    if (typed.empty()) {
        return;
    }
    Event event;
    event.type = Event::Type::text;
    event.text = typed;
    user::queue_input(wnd, event);
}

// Focuses the box and puts the caret before character `position`.
bool queue_caret(AtkEditableText* editable, gint position) {
    Object* o = self(editable);
    // Tested before the focus is taken, so a refused edit leaves the focus alone.
    if (!alive(o) || user::is_read_only(o->wnd)) {
        return false;
    }
    atk_component_grab_focus(ATK_COMPONENT(editable));
    // Home gives a known starting point whatever the caret was before, then one Right is sent for
    // each character: position 3 is Home, Right, Right, Right. The keys are only queued, so the
    // caret has not moved yet when this returns.
    queue_key(o->wnd, VK_HOME);
    for (gint i = 0; i < position; ++i) {
        queue_key(o->wnd, VK_RIGHT);
    }
    return true;
}

void delete_text(AtkEditableText* editable, gint start, gint end) {
    gint const count = get_character_count(ATK_TEXT(editable));
    if (end < 0 || end > count) {
        end = count;
    }
    // The range is checked before queue_caret runs, so an empty or bad one queues nothing and does
    // not take the focus.
    if (start < 0 || start >= end || !queue_caret(editable, end)) {
        return;
    }
    // The caret was sent to the end of the range, so each Backspace takes one character from its
    // right edge: deleting [1, 3) of "abcd" is Home, three Rights and two Backspaces, and leaves
    // "ad".
    for (gint i = start; i < end; ++i) {
        queue_key(self(editable)->wnd, VK_BACK);
    }
}

void insert_text(AtkEditableText* editable, gchar const* text, gint length, gint* position) {
    gint const count = get_character_count(ATK_TEXT(editable));
    gint const at = CLAMP(*position, 0, count);
    if (text == nullptr || !queue_caret(editable, at)) {
        return;
    }
    // The length is in bytes, and a negative one means up to the terminator, while the position
    // moves on in characters: "é" with length 2 put in at 4 makes the position 5.
    std::string const typed = length < 0 ? std::string(text) : std::string(text, length);
    queue_typing(self(editable)->wnd, typed);
    *position = at + character_count(typed);
}

void set_text_contents(AtkEditableText* editable, gchar const* text) {
    // The deletion is only queued, so the old text can still be read when insert_text counts it.
    // Position 0 holds for the old text and for the emptied one, and the typing arrives after the
    // Backspaces.
    delete_text(editable, 0, -1);
    gint position = 0;
    insert_text(editable, text, -1, &position);
}

}  // namespace

void editable_init(gpointer interface, gpointer) {
    auto* iface = static_cast<AtkEditableTextIface*>(interface);
    iface->set_text_contents = set_text_contents;
    iface->insert_text = insert_text;
    iface->delete_text = delete_text;
}

}  // namespace platform::a11y
