// The statements of a Windows resource script (.rc) written from the resource tables, for windres
// with the UTF-8 code page. Each gives its statement as text, ending in a newline.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/resources.h"

namespace windows_export {

// The text as a quoted literal: a quote doubled, a backslash escaped, control characters as octal
// escapes, UTF-8 bytes as they are.
std::string rc_string(std::string_view utf8);

// The number in hexadecimal, as 0x and that many digits (a DWORD's eight, a WORD's four).
std::string rc_hex(DWORD value, int digits = 8);

// LANGUAGE with the names of the languages we know, else with the primary and sub-language numbers.
std::string language_statement(LANGID language);

// NAME TYPE "file": a resource whose data is a whole file (the icon, the manifest).
std::string file_statement(std::string_view name, std::string_view type, std::string_view file);

// DIALOGEX for an extended template, DIALOG for a classic one, with every control.
std::string dialog_statement(int id, platform::DialogTemplate const& dialog);

// STRINGTABLE with the strings given as id and UTF-8 text.
std::string string_table_statement(std::vector<std::pair<int, std::string>> const& strings);

// VERSIONINFO: the fixed part, the string table and the translations. The script has no statement
// for the file date, so the block's must be 0.
std::string version_statement(platform::VersionInfo const& version);

}  // namespace windows_export
