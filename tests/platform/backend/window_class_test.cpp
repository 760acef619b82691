/*
 * Checks that window_class_for takes the part of a path after its last slash as the instance and
 * the same with a capital first letter as the name, with an empty path giving two empty strings.
 */
#include "platform/backend/common/window_class.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowClass, IsTheProgramFileNameAndItsCapitalisedForm) {
    struct Case {
        char const* path;
        char const* instance;
        char const* name;
    };
    Case const cases[] = {
        {"/usr/bin/sautelon", "sautelon", "Sautelon"},
        {"./build/app/sautelon", "sautelon", "Sautelon"},
        {"editor", "editor", "Editor"},
        {"", "", ""},
    };
    for (Case const& c : cases) {
        platform::WindowClass const result = platform::window_class_for(c.path);
        EXPECT_EQ(result.instance, c.instance) << c.path;
        EXPECT_EQ(result.name, c.name) << c.path;
    }
}

}  // namespace
