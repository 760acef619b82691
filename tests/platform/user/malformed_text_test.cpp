// Typing and drawing decode text the same way: what an edit control takes from typed bytes, what
// it steps over with Backspace and what the text drawing shows are the same code points, for
// well-formed and malformed UTF-8 alike.
#include <string>
#include <vector>

#include "platform/text/utf8.h"
#include "tests/platform/text/utf8_cases.h"
#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

constexpr int kBox = 100;

// ES_AUTOHSCROLL lets the box accept text wider than itself, so that no case is cut off by the
// width.
int EditDialog() {
    static int const id = Register(Dialog(
        "Texte", 200, 40, {Edit(kBox, 5, 5, 190, 14, WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL)}));
    return id;
}

// The buffer holds 63 bytes and the terminator; longer text would come back cut, so the cases have
// to stay below that.
std::string TextOf(HWND wnd) {
    char buffer[64] = {};
    GetWindowTextA(wnd, buffer, sizeof buffer);
    return buffer;
}

// Gives well-formed UTF-8 whatever the case's own bytes were, which is how the edit is expected to
// hold text that was typed.
std::string Encoded(std::u32string const& code_points) {
    std::string bytes;
    for (char32_t const code : code_points) {
        platform::utf8::append(bytes, code);
    }
    return bytes;
}

class MalformedTextTest : public UserTest, public ::testing::WithParamInterface<Utf8Case> {
protected:
    HWND Box() const { return GetDlgItem(dialog_.hwnd, kBox); }

    // Covers the whole box, row by row, with right and bottom excluded as in any RECT. Border and
    // caret are included, so two pictures match only if the caret is in the same place.
    std::vector<COLORREF> BoxPixels() const {
        RECT rect{};
        GetWindowRect(Box(), &rect);
        std::vector<COLORREF> pixels;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                pixels.push_back(Pixel(dialog_.hwnd, x, y));
            }
        }
        return pixels;
    }

    TestDialog dialog_{EditDialog()};
};

// Each step queues input, and the next one checks its effect after the loop has handled and
// painted it. The order matters: the typed picture has to be stored before the raw bytes replace
// the text.
TEST_P(MalformedTextTest, TypingDrawingAndErasingSeeTheSameCodePoints) {
    Utf8Case const& c = GetParam();
    std::size_t const count = c.code_points.size();
    std::vector<COLORREF> typed_look;
    Run(dialog_, {[&] {
                      Click(Box());
                      display.type(c.bytes);
                  },
                  [&] {
                      EXPECT_EQ(TextOf(Box()), Encoded(c.code_points)) << "typed";
                      typed_look = BoxPixels();
                      SetWindowTextA(Box(), c.bytes.c_str());
                      // Puts the caret behind the last code point, where typing left it, so that
                      // the pictures can be compared.
                      display.key(VK_END);
                  },
                  [&] {
                      EXPECT_EQ(BoxPixels(), typed_look) << "the bytes drawn as they are";
                      // One Backspace fewer than there are code points: with three, two are sent
                      // here and the last in the next step. A malformed byte that counted
                      // differently in erasing would empty the box early or leave something over.
                      // Each case needs at least one code point.
                      for (std::size_t i = 1; i < count; ++i) {
                          display.key(VK_BACK);
                      }
                  },
                  [&] {
                      EXPECT_NE(TextOf(Box()), "")
                          << "one code point left after " << count - 1 << " Backspaces";
                      display.key(VK_BACK);
                  },
                  [&] {
                      EXPECT_EQ(TextOf(Box()), "");
                      EndDialog(dialog_.hwnd, IDOK);
                  }});
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedTextTest, ::testing::ValuesIn(Utf8Cases()),
                         [](auto const& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace test
