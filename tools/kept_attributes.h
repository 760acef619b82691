#pragma once

#include <string>
#include <utility>
#include <vector>

// The extended attributes that a file's replacement keeps: its access list
// (system.posix_acl_access, as the kernel stores it) and those in the user. namespace. Others are
// the system's to give (security.) or only the administrator's (trusted.), and are not carried.
struct KeptAttributes {
    std::vector<std::pair<std::string, std::string>> userAttributes;  // name, value
    std::string sAccessList;  // the raw access list; empty when the file has none beyond its mode
};

// What the file sPath has of them, or the problem in a few words. A file system without
// extended attributes gives none.
struct KeptAttributesOrProblem {
    KeptAttributes attributes;
    std::string sProblem;
};
KeptAttributesOrProblem ReadKeptAttributes(const std::string& sPath);

// Gives the new file fd the user attributes; the problem, or nothing.
std::string SetUserAttributes(int fd, const KeptAttributes& attributes);

// Gives the new file fd the access list, or takes away the one that it inherited from its
// folder's default access list when the old file had none; the problem, or nothing. Before the
// file's mode is set, which the kernel then applies to the list.
std::string SetAccessList(int fd, const KeptAttributes& attributes);
