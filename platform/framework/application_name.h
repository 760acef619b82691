// The application's name when the program gives none: the program file's name. Internal to
// platform/framework; each platform says where it comes from.
#pragma once

namespace platform::framework {

char const* default_application_name();

}  // namespace platform::framework
