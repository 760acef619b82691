// Resources as data: dialog templates, string tables, icon groups and the version block, and the
// registry that a program fills with them (there is no resource compiler).
#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace platform {

enum class ControlClass : std::uint8_t { button, edit, static_text };

struct DialogItemTemplate {
    ControlClass control_class = ControlClass::static_text;
    int id = -1;
    short x = 0;  // dialog units
    short y = 0;
    short cx = 0;
    short cy = 0;
    DWORD style = 0;
    DWORD ex_style = 0;
    DWORD help_id = 0;
    std::string text;       // UTF-8; unused when icon_resource is set
    int icon_resource = 0;  // for an SS_ICON static: the icon group's id, else 0
};

struct DialogTemplate {
    bool extended = false;  // an extended template (version 1) or a classic one
    DWORD help_id = 0;
    DWORD style = 0;
    DWORD ex_style = 0;
    short x = 0;  // dialog units
    short y = 0;
    short cx = 0;
    short cy = 0;
    std::string caption;
    WORD point_size = 8;  // the dialog font, when DS_SETFONT is set
    WORD weight = 0;
    bool italic = false;
    BYTE charset = 1;
    std::string face;
    LANGID language = 0;
    std::vector<DialogItemTemplate> items;
};

// One image of an icon group: 16 palette colours and one row string per line of pixels, one
// character per pixel: '0'..'9', 'a'..'f' index the palette, '.' is transparent (the mask).
struct IconImage {
    int width = 0;
    int height = 0;
    std::array<COLORREF, 16> palette{};
    std::vector<std::string> rows;
};

struct IconGroup {
    LANGID language = 0;
    std::vector<IconImage> images;  // 32 x 32 and 16 x 16
};

struct VersionInfo {
    std::array<WORD, 4> file_version{};
    std::array<WORD, 4> product_version{};
    DWORD file_flags_mask = 0;
    DWORD file_flags = 0;
    DWORD file_os = 0;
    DWORD file_type = 0;
    DWORD file_subtype = 0;
    std::uint64_t file_date = 0;
    std::string string_table;  // language and code page, e.g. "040C04B0"
    std::vector<std::pair<std::string, std::string>> strings;  // key, value, in order
    std::vector<std::pair<LANGID, WORD>> translations;         // language, code page
    LANGID language = 0;
};

// The program's resources, filled once at start-up and read by the layer.
class Resources {
public:
    static Resources& instance();

    void add_dialog(int id, DialogTemplate dialog);
    void add_string(int id, std::string text, LANGID language);
    void add_icon_group(int id, IconGroup group);
    void set_version(VersionInfo version);

    // Each lookup gives nullptr when the resource is missing.
    DialogTemplate const* dialog(int id) const;
    std::string const* string(int id) const;
    IconGroup const* icon_group(int id) const;
    VersionInfo const* version() const;

private:
    std::map<int, DialogTemplate> dialogs_;
    std::map<int, std::string> strings_;
    std::map<int, IconGroup> icon_groups_;
    std::vector<VersionInfo> version_;  // zero or one
};

}  // namespace platform
