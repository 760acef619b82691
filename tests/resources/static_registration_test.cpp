// Linking the resources is enough: they are registered before main runs. This file has its own
// executable, so nothing in it registers them by hand first.
#include <gtest/gtest.h>

#include "platform/resources.h"
#include "resources/resource.h"

namespace {

TEST(StaticRegistration, EveryResourceIsThereBeforeMain) {
    auto const& registry = platform::Resources::instance();
    EXPECT_NE(registry.dialog(IDD_ABOUTBOX), nullptr);
    EXPECT_NE(registry.dialog(IDD_TOUR_DIALOG), nullptr);
    EXPECT_NE(registry.string(IDS_ABOUTBOX), nullptr);
    EXPECT_NE(registry.icon_group(IDR_MAINFRAME), nullptr);
    EXPECT_NE(registry.version(), nullptr);
}

}  // namespace
