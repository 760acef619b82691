// The VERSIONINFO statement: fixed part, string table, translations.
#include <cassert>

#include "resources/export/rc_script.h"

namespace windows_export {

namespace {

// Most significant number first: {1, 0, 0, 1} gives "1, 0, 0, 1".
std::string version_numbers(std::array<WORD, 4> const& version) {
    return std::to_string(version[0]) + ", " + std::to_string(version[1]) + ", " +
           std::to_string(version[2]) + ", " + std::to_string(version[3]);
}

// These statements must come before the BEGIN that version_statement writes. Flags and types go
// out as plain hexadecimal numbers, so values without a symbolic name need no special case.
std::string fixed_part(platform::VersionInfo const& version) {
    return "FILEVERSION " + version_numbers(version.file_version) + "\n" + "PRODUCTVERSION " +
           version_numbers(version.product_version) + "\n" + "FILEFLAGSMASK " +
           rc_hex(version.file_flags_mask) + "\n" + "FILEFLAGS " + rc_hex(version.file_flags) +
           "\n" + "FILEOS " + rc_hex(version.file_os) + "\n" + "FILETYPE " +
           rc_hex(version.file_type) + "\n" + "FILESUBTYPE " + rc_hex(version.file_subtype) + "\n";
}

// By convention the inner block's name is the language and code page as eight hexadecimal digits,
// such as 040C04B0, and should agree with a pair that var_file_info writes.
std::string string_file_info(platform::VersionInfo const& version) {
    std::string text = "    BLOCK \"StringFileInfo\"\n    BEGIN\n";
    text += "        BLOCK " + rc_string(version.string_table) + "\n        BEGIN\n";
    for (auto const& [key, value] : version.strings) {
        text += "            VALUE " + rc_string(key) + ", " + rc_string(value) + "\n";
    }
    return text + "        END\n    END\n";
}

// All pairs go into a single Translation value, the language in hexadecimal and the code page in
// decimal: 0x040C with 1200 adds ", 0x040C, 1200".
std::string var_file_info(platform::VersionInfo const& version) {
    std::string text = "    BLOCK \"VarFileInfo\"\n    BEGIN\n        VALUE \"Translation\"";
    for (auto const& [language, code_page] : version.translations) {
        text += ", " + rc_hex(language, 4) + ", " + std::to_string(code_page);
    }
    return text + "\n    END\n";
}

}  // namespace

std::string version_statement(platform::VersionInfo const& version) {
    // Checked only in builds with assertions; elsewhere a date that is not 0 is left out of the
    // script without notice.
    assert(version.file_date == 0 && "a resource script cannot give the version block's file date");
    return language_statement(version.language) + "VS_VERSION_INFO VERSIONINFO\n" +
           fixed_part(version) + "BEGIN\n" + string_file_info(version) + var_file_info(version) +
           "END\n";
}

}  // namespace windows_export
