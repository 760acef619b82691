#include "platform/backend/common/launch_variable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr char const* kName = "SAUTELON_TEST_LAUNCH";

using Environment = std::optional<std::string>;  // the variable's text; nullopt: unset

Environment environment() {
    char const* const value = std::getenv(kName);
    return value != nullptr ? Environment(value) : std::nullopt;
}

void set_environment(Environment const& value) {
    if (value) {
        setenv(kName, value->c_str(), 1);
    } else {
        unsetenv(kName);
    }
}

// Read at start and kept in the environment until the first window takes it; given once, after
// which the environment no longer holds it. An empty variable is no launch and stays as it was.
TEST(LaunchVariable, IsTakenOnceAndThenLeavesTheEnvironment) {
    struct Case {
        Environment set;  // by the launcher
        std::string value;
        Environment left;  // once taken
    };
    Case const cases[] = {
        {std::nullopt, "", std::nullopt},
        {"", "", ""},
        {"a1b2c3", "a1b2c3", std::nullopt},
        {"launcher/test-42_TIME4242", "launcher/test-42_TIME4242", std::nullopt},
    };
    for (Case const& c : cases) {
        std::string const label = c.set ? '"' + *c.set + '"' : "unset";
        set_environment(c.set);
        platform::LaunchVariable variable(kName);
        EXPECT_EQ(variable.value(), c.value) << label;
        EXPECT_EQ(environment(), c.set) << label << ": kept until taken";
        EXPECT_EQ(variable.take(), c.value) << label;
        EXPECT_EQ(variable.value(), "") << label;
        EXPECT_EQ(environment(), c.left) << label;
        EXPECT_EQ(variable.take(), "") << label << ": a second window takes nothing";
    }
    unsetenv(kName);
}

}  // namespace
