// Registering the resources again on request.
#include <gtest/gtest.h>

#include "platform/resources.h"
#include "platform/testing/fault_injection.h"
#include "resources/program_resources.h"
#include "resources/resource.h"

namespace {

// Calls the registration by hand and looks at the shared registry afterwards, once over resources
// already present and once after some were removed.
TEST(Registration, RegisteringAgainReplacesRatherThanAdds) {
    RegisterProgramResources();
    RegisterProgramResources();
    auto const& registry = platform::Resources::instance();
    ASSERT_NE(registry.dialog(IDD_TOUR_DIALOG), nullptr);
    ASSERT_NE(registry.icon_group(IDR_MAINFRAME), nullptr);
    ASSERT_NE(registry.version(), nullptr);
    // The 64 square boxes and four commands; adding instead of replacing would give 136.
    EXPECT_EQ(registry.dialog(IDD_TOUR_DIALOG)->items.size(), 68u);
    EXPECT_EQ(registry.icon_group(IDR_MAINFRAME)->images.size(), 2u);
    EXPECT_EQ(registry.version()->strings.size(), 9u);
}

TEST(Registration, BringsBackRemovedResources) {
    auto& registry = platform::Resources::instance();
    platform::testing::remove_string(IDS_ABOUTBOX);
    platform::testing::remove_icon_group(IDR_MAINFRAME);
    // Proves the string is really gone, so that finding it below can only come from registering
    // again.
    ASSERT_EQ(registry.string(IDS_ABOUTBOX), nullptr);
    RegisterProgramResources();
    EXPECT_NE(registry.string(IDS_ABOUTBOX), nullptr);
    EXPECT_NE(registry.icon_group(IDR_MAINFRAME), nullptr);
}

}  // namespace
