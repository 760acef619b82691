// The program's application manifest, named and numbered after its version block.
#pragma once

#include <string>

#include "platform/resources.h"

namespace windows_export {

// An XML manifest that asks for: the UTF-8 code page for the program's narrow-character calls;
// per-monitor DPI awareness (version 2 where the system has it, else per monitor, and on systems
// before Windows 10 system-wide); version 6 of the common controls, so the controls take the
// system's visual style; the Windows versions from Vista to 11 as supported; and to run with the
// caller's rights. The assembly's name is the block's InternalName, its description the
// FileDescription, its version the file version.
std::string application_manifest(platform::VersionInfo const& version);

}  // namespace windows_export
