// CString on Windows: the string table of the executable (UTF-16 there, UTF-8 here) and
// printf-style formatting with the C runtime of mingw-w64.
#include <gtest/gtest.h>

#include "platform/framework/cstring.h"
#include "tests/windows/test_resources.h"

namespace {

struct StringCase {
    char const* name;
    int id;
    BOOL found;
    std::string text;
};

class LoadStringTest : public testing::TestWithParam<StringCase> {};

TEST_P(LoadStringTest, LoadsTheExecutablesString) {
    // The old text shows that a failed load empties the string: the missing case expects "", not
    // "left over".
    CString text("left over");
    EXPECT_EQ(text.LoadString(static_cast<UINT>(GetParam().id)), GetParam().found);
    EXPECT_EQ(text.str(), GetParam().text);
}

// The accented literal is split after \x89 because a hex escape takes in every hex digit that
// follows, and the c of "chiquier" is one. The missing case expects FALSE together with an empty
// text.
INSTANTIATE_TEST_SUITE_P(Strings, LoadStringTest,
                         testing::Values(StringCase{"ascii", kAsciiString, TRUE, "START"},
                                         StringCase{"accented", kAccentedString, TRUE,
                                                    "\xC3\x89"
                                                    "chiquier \xC3\xA0 64 cases"},
                                         StringCase{"missing", kMissingString, FALSE, ""}),
                         [](testing::TestParamInfo<StringCase> const& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

struct FormatCase {
    int value;
    char const* text;
};

class FormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatTest, FormatsMoveNumbers) {
    CString text;
    text.Format("%d", GetParam().value);
    // Compares characters, with the CString converted to a C string; EXPECT_EQ on two pointers
    // would compare addresses.
    EXPECT_STREQ(text, GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Numbers, FormatTest,
                         testing::Values(FormatCase{1, "1"}, FormatCase{64, "64"},
                                         FormatCase{-77, "-77"}, FormatCase{0, "0"}));

}  // namespace
