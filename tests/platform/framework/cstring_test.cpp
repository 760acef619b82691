// CString: printf formatting and loading from the string table.
#include <gtest/gtest.h>

#include <string>

#include "platform/framework/cstring.h"
#include "platform/resources.h"

namespace {

TEST(CStringFormat, FormatsLikePrintf) {
    struct Case {
        std::string expected;
        CString text;
    };
    auto format = [](auto... args) {
        // The string starts with other contents, so a Format that appended, or did nothing for an
        // empty result, would show.
        CString s("old contents");
        s.Format(args...);
        return s;
    };
    // The case of 300 characters shows that a long result is not cut off. Its temporary string
    // lives until the call has returned, so the pointer passed stays valid.
    Case const cases[] = {
        {"1", format("%d", 1)},
        {"64", format("%d", 64)},
        {"-77", format("%d", -77)},
        {"007/ab", format("%03d/%s", 7, "ab")},
        {"", format("%s", "")},
        {"x=1.50", format("x=%.2f", 1.5)},
        {std::string(300, 'z'), format("%s", std::string(300, 'z').c_str())},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(c.text.str(), c.expected);
        EXPECT_EQ(c.text.GetLength(), static_cast<int>(c.expected.size()));
    }
}

TEST(CStringFormat, ConvertsAndCompares) {
    CString const a("abc");
    EXPECT_STREQ(static_cast<char const*>(a), "abc");
    EXPECT_EQ(a, CString(std::string("abc")));
    EXPECT_TRUE(CString().IsEmpty());
    // The cast picks the constructor from a character pointer, for which null means an empty
    // string.
    EXPECT_TRUE(CString(static_cast<char const*>(nullptr)).IsEmpty());
    EXPECT_FALSE(a.IsEmpty());
}

TEST(CStringLoad, LoadsAStringOrGivesFalseAndEmpty) {
    platform::Resources::instance().add_string(4101, "&A propos de Test...", 0x040C);
    CString text("old");
    EXPECT_TRUE(text.LoadString(4101));
    EXPECT_EQ(text.str(), "&A propos de Test...");
    // The object still holds the text loaded before, so the failed load has to clear it.
    EXPECT_FALSE(text.LoadString(4102));
    EXPECT_TRUE(text.IsEmpty());
}

}  // namespace
