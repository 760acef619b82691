// The version block: fixed part, the French string table and its translation entry.
#include "resources/program_resources.h"
#include "resources/version.h"

namespace resources {

namespace {

constexpr DWORD kOsWindows32 = 4;  // VOS__WINDOWS32
constexpr DWORD kTypeApp = 1;      // VFT_APP
// 1200 is 0x04B0, the second half of the string table's key.
constexpr WORD kCodePageUnicode = 1200;

}  // namespace

platform::VersionInfo version_block() {
    platform::VersionInfo version;
    version.file_version = kVersion;
    version.product_version = kVersion;
    // The mask tells which bits of file_flags are meaningful; with the flags at 0, all six are
    // declared valid and unset.
    version.file_flags_mask = 0x3F;
    version.file_flags = 0;
    version.file_os = kOsWindows32;
    version.file_type = kTypeApp;
    version.file_subtype = 0;
    version.file_date = 0;
    // The key is language then code page in hexadecimal, 040C and 04B0. It must agree with the
    // translation entry below, from which readers build the path to these strings.
    version.string_table = "040C04B0";
    // The version texts are literals, so a change of kVersion has to be repeated here.
    version.strings = {
        {"CompanyName", ""},
        {"FileDescription", "Application MFC Sautelon"},
        {"FileVersion", "1, 0, 0, 1"},
        {"InternalName", "Sautelon"},
        {"LegalCopyright", "Copyright (C) 2026"},
        {"LegalTrademarks", ""},
        {"OriginalFilename", "Sautelon.EXE"},
        {"ProductName", "Application Sautelon"},
        {"ProductVersion", "1, 0, 0, 1"},
    };
    version.translations = {{kLanguage, kCodePageUnicode}};
    version.language = kLanguage;
    return version;
}

}  // namespace resources
