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

// Puts every resource of the program into platform::Resources::instance(). The resources are
// registered during static initialisation already; calling this again sets the same data once more
// (it also brings back a resource that a test removed).
void RegisterProgramResources();
