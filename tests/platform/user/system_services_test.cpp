// Strings from the string table, and Sleep through the display's clock.
#include "tests/platform/user/user_fixture.h"

namespace test {
namespace {

using SystemServicesTest = UserTest;

TEST_F(SystemServicesTest, LoadStringCopiesWhatFitsAndEndsItWithANul) {
    platform::Resources::instance().add_string(4201, "&A propos", 0x040C);
    struct Case {
        UINT id;
        int size;
        int copied;
        std::string text;
    };
    // The size counts the terminating NUL: size 4 leaves room for three characters, giving "&A ",
    // and size 1 leaves room for the NUL alone. An unknown id returns 0 and gives an empty string.
    for (Case const& c : {Case{4201, 32, 9, "&A propos"}, Case{4201, 4, 3, "&A "},
                          Case{4201, 1, 0, ""}, Case{4202, 32, 0, ""}}) {
        char buffer[32];
        // Filling with x means that a NUL found after the text was written by the call and was not
        // there already.
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        EXPECT_EQ(LoadStringA(c.id, buffer, c.size), c.copied) << c.id << " in " << c.size;
        EXPECT_EQ(std::string(buffer), c.text);
    }
    EXPECT_EQ(LoadStringA(4201, nullptr, 8), 0);
}

TEST_F(SystemServicesTest, SleepGoesThroughTheDisplaysClock) {
    platform::Milliseconds const start = display.now();
    Sleep(600);
    Sleep(0);
    EXPECT_EQ(display.now(), start + platform::Milliseconds(600));
    // Sleep(0) moves the clock by nothing but is still recorded, so both calls reach the display
    // in order.
    EXPECT_EQ(display.sleeps(), (std::vector<platform::Milliseconds>{platform::Milliseconds(600),
                                                                     platform::Milliseconds(0)}));
}

}  // namespace
}  // namespace test
