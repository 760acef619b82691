#pragma once

#include <ostream>
#include <string>
#include <string_view>

// Writes bytes to the file sPath, or to out when sPath is "-". A file is written under a
// temporary name in the same folder and then renamed over sPath, so that sPath gets the whole
// content or stays as it was; the temporary file is removed on any failure. The new file has
// the permissions that the umask leaves of 0666. Returns the problem, or nothing on success.
std::string WriteOutput(const std::string& sPath, std::string_view bytes, std::ostream& out);
