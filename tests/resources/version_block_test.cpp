// The version block: fixed part, string table and translation.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources.h"

namespace {

using StringEntry = std::pair<std::string, std::string>;  // key, value

// The fixture fetches the version block afresh for each test. GoogleTest skips a test's body when
// SetUp fails fatally, so the tests can follow version_ without checking it for null again.
class VersionBlock : public ::testing::Test {
protected:
    void SetUp() override {
        version_ = platform::Resources::instance().version();
        ASSERT_NE(version_, nullptr);
    }

    platform::VersionInfo const* version_ = nullptr;
};

TEST_F(VersionBlock, FixedPartDescribesRelease1001OfAWindowsApplication) {
    // Whole arrays are compared, so all four parts must match. The same numbers return as the text
    // "1, 0, 0, 1" in the string table, so a new release has to change both tests.
    std::array<WORD, 4> const release = {1, 0, 0, 1};
    EXPECT_EQ(version_->file_version, release);
    EXPECT_EQ(version_->product_version, release);
    EXPECT_EQ(version_->file_flags_mask, 0x3Fu);
    EXPECT_EQ(version_->file_flags, 0u);
    EXPECT_EQ(version_->file_os, 4u);
    EXPECT_EQ(version_->file_type, 1u);
    EXPECT_EQ(version_->file_subtype, 0u);
    EXPECT_EQ(version_->file_date, 0u);
}

TEST_F(VersionBlock, StringTableIsFrenchUnicodeWithItsKeysInOrder) {
    // The first four hex digits are the language and the last four the code page: 04B0 is 4 * 256
    // + 11 * 16 = 1200, the number the translation test expects.
    EXPECT_EQ(version_->string_table, "040C04B0");
    std::vector<std::string> keys;
    for (auto const& entry : version_->strings) {
        keys.push_back(entry.first);
    }
    // Vector equality covers length and order, so a missing, extra, repeated or moved key fails
    // here.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"CompanyName", "FileDescription", "FileVersion",
                                        "InternalName", "LegalCopyright", "LegalTrademarks",
                                        "OriginalFilename", "ProductName", "ProductVersion"}));
}

TEST_F(VersionBlock, StringValuesNameTheProgram) {
    // LegalCopyright is left out of this table because only its form is checked, further down.
    std::vector<StringEntry> const fixed = {
        {"CompanyName", ""},
        {"FileDescription", "Application MFC Sautelon"},
        {"FileVersion", "1, 0, 0, 1"},
        {"InternalName", "Sautelon"},
        {"LegalTrademarks", ""},
        {"OriginalFilename", "Sautelon.EXE"},
        {"ProductName", "Application Sautelon"},
        {"ProductVersion", "1, 0, 0, 1"},
    };
    for (auto const& [key, value] : fixed) {
        auto const found = std::ranges::find(version_->strings, key, &StringEntry::first);
        // This must be fatal: the next line dereferences the iterator, which is invalid at the
        // end.
        ASSERT_NE(found, version_->strings.end()) << key;
        EXPECT_EQ(found->second, value) << key;
    }
    auto const copyright =
        std::find_if(version_->strings.begin(), version_->strings.end(),
                     [](auto const& entry) { return entry.first == "LegalCopyright"; });
    ASSERT_NE(copyright, version_->strings.end());
    EXPECT_FALSE(copyright->second.empty());
    EXPECT_EQ(copyright->second.find('\n'), std::string::npos);
}

TEST_F(VersionBlock, TranslationNamesFrenchInCodePage1200) {
    // Exactly one pair is accepted; a second translation would fail.
    EXPECT_EQ(version_->translations,
              (std::vector<std::pair<LANGID, WORD>>{{LANGID(0x040C), WORD(1200)}}));
}

}  // namespace
