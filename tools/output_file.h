#pragma once

#include <ostream>
#include <string>
#include <string_view>

// How a file that is written whole gets its content before it takes its name.
enum class TemporaryFile {
    kUnnamedWherePossible,  // an unnamed file, linked in once it is complete, where the file
                            // system allows it (so that a killed run leaves nothing); else kNamed
    kNamed,                 // a short temporary name in the target's folder
};

// Writes bytes to sPath, or to out when sPath is "-". What sPath names decides how:
// - nothing yet: a new file, written whole and then linked in under sPath, with the permissions
//   that the umask (or the folder's default access list) leaves of 0666;
// - a regular file: a new file written whole beside it and renamed over it, with the old file's
//   permissions, owner, group, access list and user. extended attributes (refused when one of
//   them cannot be read or kept, or the old file may not be written); other hard links to the
//   old file keep the old content;
// - a symbolic link: what the link leads to, as above; the link itself stays;
// - a FIFO or a character device (a terminal, /dev/null): written in place, as a stream;
// - anything else (a folder, a socket, a block device, a link that leads nowhere): refused.
// The temporary name is short, so it fits wherever sPath fits. On failure sPath is left as it
// was and nothing new is left behind. Returns the problem in one line, or nothing on success.
// On Windows (tools/windows/output_file.cpp) the file is always written under a temporary name
// beside the target and put in its place by ReplaceFileW (an existing file, whose access list
// and attributes the new one keeps) or MoveFileExW (a new one); device names (NUL, CON, COM1...),
// folders, read-only files and files held open without sharing are refused.
std::string WriteOutput(const std::string& sPath, std::string_view bytes, std::ostream& out,
                        TemporaryFile eTemporary = TemporaryFile::kUnnamedWherePossible);
