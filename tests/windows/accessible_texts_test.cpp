// What the window tells assistive technology beside its controls: the announcement's live region
// and the note are texts of the window's own that take no room, so nothing of them is drawn; a
// new announcement replaces the last, the UTF-8 text arrives whole, and an empty note removes the
// note.
#include <gtest/gtest.h>

#include <string>

#include "platform/user/window_observer.h"
#include "tests/windows/test_windows.h"

namespace test {
namespace {

// The child of `top` whose text is `text`, or null.
HWND child_with_text(HWND top, std::wstring const& text) {
    for (HWND child = GetWindow(top, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t found[128] = {};
        GetWindowTextW(child, found, 128);
        if (text == found) {
            return child;
        }
    }
    return nullptr;
}

bool takes_no_room(HWND wnd) {
    RECT rect{};
    GetWindowRect(wnd, &rect);
    return rect.right == rect.left && rect.bottom == rect.top;
}

TEST(AccessibleTextsTest, AnAnnouncementIsATextWithoutRoomThatTheNextOneReplaces) {
    TestWindows windows;
    platform::user::announce(windows.child(), "Parcours depuis d3. 1, d3");
    HWND const region = child_with_text(windows.top(), L"Parcours depuis d3. 1, d3");
    ASSERT_NE(region, nullptr) << "the announcement goes to the top-level window";
    EXPECT_TRUE(takes_no_room(region));
    platform::user::announce(windows.top(), "2, c1");
    EXPECT_EQ(child_with_text(windows.top(), L"2, c1"), region);
    EXPECT_EQ(child_with_text(windows.top(), L"Parcours depuis d3. 1, d3"), nullptr);
}

TEST(AccessibleTextsTest, TheNoteIsATextWithoutRoomUntilItIsEmptied) {
    TestWindows windows;
    platform::user::set_accessible_note(windows.top(), "Parcours complet, trouvé en 70 coups.");
    HWND const note = child_with_text(windows.top(), L"Parcours complet, trouv\u00e9 en 70 coups.");
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(takes_no_room(note));
    platform::user::set_accessible_note(windows.top(), "");
    EXPECT_FALSE(IsWindow(note));
}

}  // namespace
}  // namespace test
