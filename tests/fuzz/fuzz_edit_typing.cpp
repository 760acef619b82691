// Text typed into a box: key and text events as a display delivers them (text events carry
// whatever bytes the input method produced), clicks and focus changes, given to a dialog of edit
// controls on the headless display. After every event each box holds valid UTF-8 without
// control characters, its caret on a character boundary, a read-only box stays empty, and when
// the dialog has ended nothing is left alive.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/resources.h"
#include "platform/testing/inspection.h"
#include "platform/user/user.h"
#include "platform/user/window.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/headless_driver.h"

namespace {

using platform::Event;

constexpr int kCentred = 100;
constexpr int kNarrow = 101;
constexpr int kScrolling = 102;
constexpr int kReadOnly = 103;
constexpr int kButton = 104;
constexpr int kBoxes[] = {kCentred, kNarrow, kScrolling, kReadOnly};
constexpr short kDialogWidth = 160;
constexpr short kDialogHeight = 60;

// The edit controls start with no text, which is what lets CheckBoxes demand that the read-only
// one is still empty later.
platform::DialogItemTemplate Control(platform::ControlClass kind, int id, short x, short cx,
                                     DWORD style) {
    platform::DialogItemTemplate item;
    item.control_class = kind;
    item.id = id;
    item.x = x;
    item.y = 5;
    item.cx = cx;
    item.cy = 14;
    item.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | style;
    item.text = kind == platform::ControlClass::button ? "OK" : "";
    return item;
}

// The entry point runs many times in one process, so the template is registered on the first call
// and its id reused after that.
int DialogId() {
    static const int nId = [] {
        platform::DialogTemplate dialog;
        dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        dialog.cx = kDialogWidth;
        dialog.cy = kDialogHeight;
        dialog.caption = "Boxes";
        dialog.face = "MS Sans Serif";
        using platform::ControlClass;
        dialog.items = {
            Control(ControlClass::edit, kCentred, 5, 50, WS_BORDER | ES_CENTER),
            Control(ControlClass::edit, kNarrow, 60, 20, WS_BORDER),
            Control(ControlClass::edit, kScrolling, 85, 20, WS_BORDER | ES_AUTOHSCROLL),
            Control(ControlClass::edit, kReadOnly, 110, 20, WS_BORDER | ES_READONLY),
            Control(ControlClass::button, kButton, 135, 20, 0),
        };
        constexpr int kId = 7100;
        platform::Resources::instance().add_dialog(kId, std::move(dialog));
        return kId;
    }();
    return nId;
}

LRESULT Procedure(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        return TRUE;
    }
    // The button ends the dialog whether a click or a key pressed it, so a run can finish before
    // its input is used up.
    if (message == WM_COMMAND &&
        (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL || LOWORD(wParam) == kButton)) {
        EndDialog(wnd, IDOK);
        return 0;
    }
    return DefDlgProcA(wnd, message, wParam, lParam);
}

// Well-formed UTF-8: shortest forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // A length of 0 marks a byte that cannot start a character: continuation bytes 0x80 to
        // 0xBF, 0xC0 and 0xC1, which could only begin overlong forms, and 0xF5 upwards, which
        // would pass U+10FFFF.
        const std::size_t nLength = lead < 0x80   ? 1
                                    : lead < 0xC2 ? 0
                                    : lead < 0xE0 ? 2
                                    : lead < 0xF0 ? 3
                                    : lead < 0xF5 ? 4
                                                  : 0;
        // Tested before the continuation bytes are read, so a character cut off at the end is
        // refused without reading past it.
        if (nLength == 0 || i + nLength > text.size()) {
            return false;
        }
        // The shift leaves the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. For C3 A9 that gives 3, then 3 << 6 | 0x29 = 0xE9.
        char32_t code = nLength == 1 ? lead : lead & (0x7F >> nLength);
        for (std::size_t k = 1; k < nLength; ++k) {
            const auto c = static_cast<unsigned char>(text[i + k]);
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (c & 0x3F);
        }
        // Indexed by length: a code below the entry would have fitted in fewer bytes. E0 80 80
        // passes the lead test but decodes to 0, below 0x800.
        constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[nLength] || code > 0x10FFFF || (0xD800 <= code && code <= 0xDFFF)) {
            return false;
        }
        i += nLength;
    }
    return true;
}

void CheckBoxes(HWND dialog) {
    for (int nId : kBoxes) {
        const platform::user::detail::Window* box =
            platform::user::detail::find(GetDlgItem(dialog, nId));
        FUZZ_CHECK(box != nullptr);
        const std::string& text = box->edit.text();
        FUZZ_CHECK(IsValidUtf8(text));
        FUZZ_CHECK(!HasControlCharacter(text));
        // The caret is a byte offset and may equal the length. This bound comes first because the
        // next check indexes the text with it.
        FUZZ_CHECK(box->edit.caret() <= text.size());
        FUZZ_CHECK(box->edit.caret() == text.size() ||
                   (static_cast<unsigned char>(text[box->edit.caret()]) & 0xC0) != 0x80);
        FUZZ_CHECK(nId != kReadOnly || text.empty());
        FUZZ_CHECK(GetWindowTextLengthA(box->handle) == static_cast<int>(text.size()));
    }
}

// Keys that edit, move the caret or the focus; not those that end the dialog or open a menu.
constexpr UINT kKeys[] = {VK_BACK, VK_DELETE, VK_LEFT, VK_RIGHT, VK_HOME, VK_END,
                          VK_TAB,  VK_SPACE,  'A',     '0',      VK_F1,   VK_SHIFT};

// Reads the input a byte at a time; zeros once it is used up.
class CInput {
public:
    // Keeps a pointer to the input and copies nothing, so the data must outlive the reader and any
    // view that Bytes() returns.
    CInput(const std::uint8_t* pData, std::size_t nSize) : m_pData(pData), m_nSize(nSize) {}
    bool Empty() const { return m_nUsed >= m_nSize; }
    std::uint8_t Byte() { return m_nUsed < m_nSize ? m_pData[m_nUsed++] : 0; }
    std::string_view Bytes(std::size_t nCount) {
        // A request for more than is left is cut short: asking for 15 with 4 bytes remaining
        // returns those 4.
        nCount = std::min(nCount, m_nSize - std::min(m_nUsed, m_nSize));
        const std::string_view bytes(reinterpret_cast<const char*>(m_pData) + m_nUsed, nCount);
        m_nUsed += nCount;
        return bytes;
    }

private:
    const std::uint8_t* m_pData;
    std::size_t m_nSize;
    // Does not pass m_nSize: Byte() advances only while something is left, and Bytes() adds a
    // count already cut to the remainder.
    std::size_t m_nUsed = 0;
};

Event InputEvent(Event::Type eType, platform::SurfaceId surface) {
    Event event;
    event.type = eType;
    event.surface = surface;
    return event;
}

// Queues the events of one action taken from the input.
void QueueAction(test::HeadlessDriver& display, platform::SurfaceId surface, CInput& input) {
    const std::uint8_t nAction = input.Byte();
    // Three of the six values are key actions, so keys come up more often than text, clicks or
    // focus changes.
    switch (nAction % 6) {
        case 0: {
            Event typed = InputEvent(Event::Type::text, surface);
            // One byte gives the length, 0 to 15, and the text follows it. The bytes go in raw, so
            // malformed UTF-8 and control characters reach the box.
            typed.text = input.Bytes(input.Byte() % 16);
            display.push(std::move(typed));
            break;
        }
        case 1:
        case 2:
        case 3: {
            Event down = InputEvent(Event::Type::key_down, surface);
            down.key = kKeys[input.Byte() % std::size(kKeys)];
            // The mask keeps Shift and Control, so Alt is not sent.
            down.modifiers = input.Byte() & (platform::kShift | platform::kControl);
            Event up = down;
            up.type = Event::Type::key_up;
            // Remainder 1 sends press and release, 2 the press alone, 3 the release alone. An
            // action byte of 8 gives 8 % 6 = 2, a key that goes down and is not released here.
            if (nAction % 6 != 3) {
                display.push(down);
            }
            if (nAction % 6 != 2) {
                display.push(up);
            }
            break;
        }
        case 4: {
            const int x = input.Byte();
            const int y = input.Byte() % 40;
            display.click(surface, x, y);
            break;
        }
        default:
            display.focus_out(surface);
            display.focus_in(surface);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    test::HeadlessDriver display;
    platform::user::set_backend(&display);
    // Counted before the dialog exists, as the base that the count after it must return to.
    const platform::user::LiveCounts atStart = platform::user::live_counts();
    CInput input(data, size);
    HWND dialog = nullptr;
    std::vector<test::HeadlessDriver::Step> steps;
    // One step per action, each after the events of the one before have been handled.
    for (std::size_t i = 0; i <= size; ++i) {
        // The steps hold references to locals of this function. That works because dialog_box runs
        // them before it returns.
        steps.push_back([&] {
            // dialog_box gives no handle while it runs, so the first step picks up the active
            // window.
            if (!dialog) {
                dialog = GetActiveWindow();
            }
            // Checking comes before the test for the end of input, so the effect of the last
            // action is checked too.
            CheckBoxes(dialog);
            if (input.Empty()) {
                EndDialog(dialog, IDOK);
                return;
            }
            QueueAction(display, platform::user::surface_of(dialog), input);
        });
    }
    display.script(std::move(steps));
    platform::user::dialog_box(DialogId(), nullptr, Procedure, 0);
    FUZZ_CHECK(platform::user::live_counts() == atStart);
    // The display is a local, so the backend must not keep pointing at it after the return.
    platform::user::set_backend(nullptr);
    return 0;
}
