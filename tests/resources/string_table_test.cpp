// The string table: the text of the system-menu entry.
#include <gtest/gtest.h>

#include "platform/resources.h"
#include "resources/resource.h"

namespace {

TEST(StringTable, AboutEntryIsTheFrenchMenuText) {
    auto const* text = platform::Resources::instance().string(IDS_ABOUTBOX);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "&A propos de Sautelon...");
}

}  // namespace
