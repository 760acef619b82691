// Events written as short text, so that tests compare whole sequences at once.
#pragma once

#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace x11_test {

// "down 0x09 shift", "up 0x41", "text é", "press left 30,40", "release right 5,6", "close"...
std::string describe(platform::Event const& event);
std::vector<std::string> describe(std::vector<platform::Event> const& events);

}  // namespace x11_test
