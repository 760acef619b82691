// The framework's UTF-8 text and the system's UTF-16, both ways.
#include "platform/win32/wide_text.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    char const* name;
    std::string utf8;
    std::wstring wide;
};

class WideTextTest : public testing::TestWithParam<TextCase> {};

// Each pair must survive both directions, so invalid text, whose replacement cannot be turned
// back, has its own test.
TEST_P(WideTextTest, ConvertsBothWays) {
    EXPECT_EQ(platform::win32::wide_text(GetParam().utf8), GetParam().wide);
    EXPECT_EQ(platform::win32::utf8_text(GetParam().wide), GetParam().utf8);
}

// The character beyond the basic plane takes four bytes in UTF-8 and two UTF-16 units, a surrogate
// pair. The inner_nul strings are given their length, 3, because a constructor without it would
// stop after "a".
INSTANTIATE_TEST_SUITE_P(
    Texts, WideTextTest,
    testing::Values(TextCase{"empty", "", L""}, TextCase{"square_name", "a1", L"a1"},
                    TextCase{"accents",
                             "\xC3\x89"
                             "chiquier \xC3\xA0",
                             L"\u00C9chiquier \u00E0"},
                    TextCase{"beyond_the_basic_plane", "\xF0\x9F\x90\xB4", L"\U0001F434"},
                    TextCase{"inner_nul", std::string("a\0b", 3), std::wstring(L"a\0b", 3)}),
    [](testing::TestParamInfo<TextCase> const& info) { return std::string(info.param.name); });

TEST(WideTextTest, InvalidSequencesBecomeReplacementCharacters) {
    EXPECT_EQ(platform::win32::wide_text("a\xFF"
                                         "b"),
              L"a\uFFFDb");
    // 0xD800 is the first half of a surrogate pair with no second half; the three expected bytes
    // are U+FFFD in UTF-8.
    EXPECT_EQ(platform::win32::utf8_text(std::wstring(1, wchar_t(0xD800))), "\xEF\xBF\xBD");
}

}  // namespace
