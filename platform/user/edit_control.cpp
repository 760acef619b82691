// The edit control: a bordered single line of text with a caret; the text and caret are an
// EditBuffer, this file decodes keys and clicks and paints.
#include <algorithm>
#include <string_view>

#include "platform/gdi/gdi.h"
#include "platform/text/utf8.h"
#include "platform/user/caret.h"
#include "platform/user/control_colours.h"
#include "platform/user/geometry.h"
#include "platform/user/painting.h"
#include "platform/user/rect_ops.h"
#include "platform/user/text_measure.h"
#include "platform/user/window.h"

namespace platform::user::detail {

namespace {

constexpr LONG kBorder = 2;  // the sunken edge
constexpr LONG kMargin = 1;

// The area that text is aligned in and measured against. A bordered client area of 100 by 20 gives
// left 3, top 2, right 97 and bottom 18; the margin applies to the sides only.
RECT text_area(Window const& w) {
    LONG const border = (w.style & WS_BORDER) != 0 ? kBorder : 0;
    RECT const client = client_rect(w);
    return {client.left + border + kMargin, client.top + border, client.right - border - kMargin,
            client.bottom - border};
}

// Where a line of `text_width` pixels starts in the text area.
LONG text_left(Window const& w, LONG text_width) {
    RECT const area = text_area(w);
    if ((w.style & ES_CENTER) != 0) {
        // Text wider than the area gets a negative offset and overhangs both sides: 100 pixels in
        // an area of 94 start 3 pixels before its left edge.
        return area.left + (width(area) - text_width) / 2;
    }
    if ((w.style & ES_RIGHT) != 0) {
        return area.right - text_width;
    }
    return area.left;
}

// The caret moved: it shows at once wherever it went.
void caret_moved(Window& w, bool erase) {
    // The handle is copied up front so that nothing after the observer call has to read the window
    // again.
    HWND const handle = w.handle;
    restart_caret(handle);
    invalidate(w, client_rect(w), erase);
    if (WindowObserver* o = observer()) {
        o->caret_moved(handle);
    }
}

// Runs after each edit by key or character. The repaint is requested and the observer told before
// the parent gets EN_CHANGE, so a parent that reacts by changing this control does so last.
void changed(Window& w) {
    HWND const handle = w.handle;
    caret_moved(w, true);
    if (WindowObserver* o = observer()) {
        o->text_changed(handle);
    }
    notify_parent(handle, EN_CHANGE);
}

// The selected characters in the highlight colours, over what the paint drew.
void draw_selection(HDC dc, Window& w) {
    EditBuffer const& edit = w.edit;
    // The box comes from the same alignment and measuring rules as the paint, so the highlighted
    // text falls on top of the plain text already drawn.
    RECT const box = edit_text_box(w, edit.selection_start(), edit.selection_end());
    FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
    COLORREF const colour = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    int const mode = SetBkMode(dc, TRANSPARENT);
    std::string_view const selected =
        std::string_view(edit.text())
            .substr(edit.selection_start(), edit.selection_end() - edit.selection_start());
    TextOutA(dc, box.left, box.top, selected.data(), static_cast<int>(selected.size()));
    // Both settings go back because the paint goes on to draw the caret in the DC's current text
    // colour; without this the caret would take the highlight's.
    SetBkMode(dc, mode);
    SetTextColor(dc, colour);
}

// The text, its selection and the caret. An empty box without its caret draws nothing, and does
// not measure its font: a font that the first frame does not show is not made for it.
void paint_text(HDC dc, Window& w) {
    bool const focused = GetFocus() == w.handle;
    bool const caret = focused && caret_shown(w.handle);
    std::string const& text = w.edit.text();
    if (text.empty() && !caret) {
        return;
    }
    SelectObject(dc, w.font);
    SIZE extent{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &extent);
    LONG const line_height = platform::gdi::font_metrics(w.font).tmHeight;
    RECT const area = text_area(w);
    LONG const x = text_left(w, extent.cx);
    LONG const y = area.top + (height(area) - line_height) / 2;
    TextOutA(dc, x, y, text.data(), static_cast<int>(text.size()));
    if (focused && w.edit.has_selection()) {
        draw_selection(dc, w);
    }
    if (caret) {
        SIZE before{};
        GetTextExtentPoint32A(dc, text.data(), static_cast<int>(w.edit.caret()), &before);
        platform::gdi::draw_line(dc, {x + before.cx, y}, {x + before.cx, y + line_height},
                                 GetTextColor(dc));
    }
}

LRESULT paint(HWND wnd) {
    PAINTSTRUCT ps;
    HDC const dc = BeginPaint(wnd, &ps);
    HBRUSH const brush = ask_colours(wnd, dc, WM_CTLCOLOREDIT);
    Window* w = find(wnd);
    if (w == nullptr) {
        EndPaint(wnd, &ps);
        return 0;
    }
    RECT client = client_rect(*w);
    FillRect(dc, &client, brush);
    if ((w->style & WS_BORDER) != 0) {
        DrawEdge(dc, &client, EDGE_SUNKEN, BF_RECT);
    }
    paint_text(dc, *w);
    EndPaint(wnd, &ps);
    return 0;
}

// The caret position for a click at x: before the first character whose left half holds x
// (its middle pixel counts as its right half), else at the end.
std::size_t caret_at(Window& w, LONG x) {
    std::string const& text = w.edit.text();
    TextMeasure const measure(w);
    LONG const left = text_left(w, measure.width(text));
    LONG start = left;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t const before = pos;
        utf8::next(text, pos);
        // Measures the whole prefix instead of adding up single characters, so the edges found
        // here follow the text as it is laid out in one piece.
        LONG const end = left + measure.width(std::string_view(text).substr(0, pos));
        // For a character 7 pixels wide that starts at 3, the limit is 3 + 7 / 2 = 6: clicks at 3
        // to 5 go before it, and 6 passes on to the next character.
        if (x < start + (end - start) / 2) {
            return before;
        }
        start = end;
    }
    return text.size();
}

LRESULT click(HWND wnd, LPARAM lParam) {
    SetFocus(wnd);
    // Setting the focus runs focus handlers, including the parent's notification, so the window is
    // looked up only afterwards.
    Window* w = find(wnd);
    if (w == nullptr) {
        return 0;
    }
    w->edit.set_caret(caret_at(*w, point_of(lParam).x));
    caret_moved(*w, false);
    return 0;
}

// Read-only boxes refuse the two deleting keys but still let the caret move. A deletion that finds
// nothing to remove, such as Backspace at the start, sends no EN_CHANGE. Moves fall out of the
// switch to the shared repaint, even when the caret was already at the end.
LRESULT key(Window& w, WPARAM key) {
    bool const editable = (w.style & ES_READONLY) == 0;
    EditBuffer& edit = w.edit;
    switch (key) {
        case VK_BACK:
            if (editable && edit.backspace()) {
                changed(w);
            }
            return 0;
        case VK_DELETE:
            if (editable && edit.erase_forward()) {
                changed(w);
            }
            return 0;
        case VK_LEFT:
            edit.move_left();
            break;
        case VK_RIGHT:
            edit.move_right();
            break;
        case VK_HOME:
            edit.move_home();
            break;
        case VK_END:
            edit.move_end();
            break;
        default:
            return DefWindowProcA(w.handle, WM_KEYDOWN, key, 0);
    }
    caret_moved(w, false);
    return 0;
}

// A typed character; one that would not fit in a box without automatic scrolling is refused.
LRESULT character(Window& w, WPARAM code) {
    // Control codes are dropped here; Backspace and Delete do their work as WM_KEYDOWN in key(),
    // so their characters must not be inserted as text.
    if ((w.style & ES_READONLY) != 0 || code < 0x20 || code == 0x7F) {
        return 0;
    }
    std::string piece;
    utf8::append(piece, static_cast<char32_t>(code));
    if ((w.style & ES_AUTOHSCROLL) == 0) {
        TextMeasure const measure(w);
        // Measures the text as it would be after the edit, with the selection already replaced. A
        // character can therefore be accepted over a selection in a box that is otherwise full,
        // and an exact fit is allowed.
        if (measure.width(w.edit.with_insert(piece)) > width(text_area(w))) {
            return 0;
        }
    }
    w.edit.insert(piece);
    changed(w);
    return 0;
}

// The selection's start and end (byte offsets, as the ANSI calls count), in the low and high
// words; both are the caret unless assistive technology selected some text.
LRESULT selection(Window const& w) {
    return MAKELPARAM(static_cast<WORD>(w.edit.selection_start()),
                      static_cast<WORD>(w.edit.selection_end()));
}

// EM_SETSEL puts the caret at the selection's end; -1 (or past the text) is the text's end. The
// caret shows only in the box that has the focus.
LRESULT select(Window& w, LPARAM end) {
    // set_caret also empties the selection, so EM_GETSEL then reports the same offset twice.
    w.edit.set_caret(end < 0 ? w.edit.text().size() : static_cast<std::size_t>(end));
    if (GetFocus() == w.handle) {
        caret_moved(w, false);
    }
    return 0;
}

void focus_changed(Window& w, WORD notification) {
    HWND const handle = w.handle;
    if (notification == EN_SETFOCUS) {
        restart_caret(handle);
    } else {
        stop_caret(handle);
    }
    // Repainted on gain and on loss alike, because the paint draws the caret and the highlight
    // only while the box has the focus.
    invalidate(w, client_rect(w), false);
    notify_parent(handle, notification);
}

}  // namespace

RECT edit_text_box(Window& w, std::size_t begin, std::size_t end) {
    std::string_view const text = w.edit.text();
    TextMeasure const measure(w);
    LONG const left = text_left(w, measure.width(text));
    // The end is clamped first and the start against it, so the range is ordered and inside the
    // text, as substr needs. For 5 bytes of text, 8 to 10 becomes 5 to 5, an empty box at the
    // text's end.
    end = std::min(end, text.size());
    begin = std::min(begin, end);
    LONG const line_height = platform::gdi::font_metrics(w.font).tmHeight;
    RECT const area = text_area(w);
    LONG const top = area.top + (height(area) - line_height) / 2;
    return {left + measure.width(text.substr(0, begin)), top,
            left + measure.width(text.substr(0, end)), top + line_height};
}

// Unlike caret_at, this finds the character that covers x, not the nearest gap. Boxes include
// their left edge and exclude their right one, so neighbours never both match; npos means that x
// is beside the text or the text is empty.
std::size_t edit_offset_at(Window& w, LONG x) {
    std::string const& text = w.edit.text();
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t const before = pos;
        utf8::next(text, pos);
        RECT const box = edit_text_box(w, before, pos);
        if (x >= box.left && x < box.right) {
            return before;
        }
    }
    return std::string::npos;
}

// Moves the caret and tells the observer, but sends no EN_CHANGE because the text stays the same.
void edit_select(Window& w, std::size_t anchor, std::size_t caret) {
    w.edit.select(anchor, caret);
    caret_moved(w, false);
}

LRESULT edit_procedure(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(wnd);
    if (w == nullptr) {
        return 0;
    }
    switch (message) {
        case WM_SETTEXT:
            // A null pointer clears the text. The observer hears of the new text, but the parent
            // gets no EN_CHANGE, unlike after typing.
            w->edit.set(lParam != 0 ? reinterpret_cast<char const*>(lParam) : "");
            invalidate(*w, client_rect(*w), true);
            if (WindowObserver* o = observer()) {
                o->text_changed(wnd);
            }
            return TRUE;
        case WM_GETTEXT:
            return copy_text(w->edit.text(), wParam, lParam);
        case WM_GETTEXTLENGTH:
            // Counts bytes, not characters, like the offsets that EM_GETSEL returns.
            return static_cast<LRESULT>(w->edit.text().size());
        case WM_PAINT:
            return paint(wnd);
        case WM_ERASEBKGND:
            return 1;  // the paint fills the whole box
        case WM_SETFOCUS:
            focus_changed(*w, EN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            focus_changed(*w, EN_KILLFOCUS);
            return 0;
        case WM_LBUTTONDOWN:
            return click(wnd, lParam);
        case WM_KEYDOWN:
            return key(*w, wParam);
        case WM_CHAR:
            return character(*w, wParam);
        case WM_GETDLGCODE:
            // DLGC_WANTARROWS makes the dialog manager's arrow() leave the arrow keys to this
            // control; otherwise they would move the focus through the group.
            return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_HASSETSEL;
        case EM_GETSEL:
            return selection(*w);
        case EM_SETSEL:
            return select(*w, lParam);
        case WM_DESTROY:
            // Stopped here so that the caret does not outlive its window.
            stop_caret(wnd);
            return 0;
        default:
            return DefWindowProcA(wnd, message, wParam, lParam);
    }
}

}  // namespace platform::user::detail
