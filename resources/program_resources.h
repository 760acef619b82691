// The program's resources as data, and their registration in platform::Resources.
#pragma once

#include "platform/resources.h"

namespace resources {

// All the program's resources are French.
inline constexpr LANGID kLanguage = 0x040C;

platform::DialogTemplate tour_dialog();
platform::DialogTemplate about_dialog();
platform::IconGroup main_icon();
platform::VersionInfo version_block();

}  // namespace resources
