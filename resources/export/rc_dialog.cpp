// DIALOG and DIALOGEX statements from dialog templates.
#include "platform/constants.h"
#include "resources/export/rc_script.h"

namespace windows_export {

namespace {

// The style windres gives a CONTROL on top of the one written; the bits a template lacks are
// taken away again with NOT.
constexpr DWORD kControlDefaultStyle = WS_CHILD | WS_VISIBLE;

char const* class_name(platform::ControlClass control_class) {
    switch (control_class) {
        case platform::ControlClass::button:
            return "BUTTON";
        case platform::ControlClass::edit:
            return "EDIT";
        case platform::ControlClass::static_text:
            return "STATIC";
    }
    // Reached only by a value that is none of the enumerators, as each case above returns.
    return "STATIC";
}

// WS_CHILD alone, 0x40000000, lacks WS_VISIBLE and gives "0x40000000 | NOT 0x10000000"; a style
// with both bits is written as the plain number.
std::string control_style(DWORD style) {
    std::string text = rc_hex(style);
    DWORD const missing = kControlDefaultStyle & ~style;
    if (missing != 0) {
        text += " | NOT " + rc_hex(missing);
    }
    return text;
}

// The control's text: the icon's resource number for an icon static, else its quoted text.
std::string control_text(platform::DialogItemTemplate const& item) {
    return item.icon_resource != 0 ? std::to_string(item.icon_resource) : rc_string(item.text);
}

// The order of the fields is fixed by the CONTROL syntax: text, id, class, style, position, size,
// extended style. The help id can only come last, and only in a DIALOGEX, so the caller passes the
// template's own extended flag.
std::string control_statement(platform::DialogItemTemplate const& item, bool extended) {
    std::string text = "    CONTROL " + control_text(item) + ", " + std::to_string(item.id) +
                       ", \"" + class_name(item.control_class) + "\", " +
                       control_style(item.style) + ", " + std::to_string(item.x) + ", " +
                       std::to_string(item.y) + ", " + std::to_string(item.cx) + ", " +
                       std::to_string(item.cy) + ", " + rc_hex(item.ex_style);
    if (extended) {
        text += ", " + std::to_string(item.help_id);
    }
    return text + "\n";
}

std::string font_statement(platform::DialogTemplate const& dialog) {
    std::string text = "FONT " + std::to_string(dialog.point_size) + ", " + rc_string(dialog.face);
    // Weight, italic and character set belong to the DIALOGEX form of FONT; the classic form ends
    // after the face name.
    if (dialog.extended) {
        text += ", " + std::to_string(dialog.weight) + ", " + (dialog.italic ? "1" : "0") + ", " +
                rc_hex(dialog.charset, 2);
    }
    return text + "\n";
}

std::string header_statement(int id, platform::DialogTemplate const& dialog) {
    std::string text = std::to_string(id) + (dialog.extended ? " DIALOGEX " : " DIALOG ") +
                       std::to_string(dialog.x) + ", " + std::to_string(dialog.y) + ", " +
                       std::to_string(dialog.cx) + ", " + std::to_string(dialog.cy);
    // Only DIALOGEX takes a help id after the size.
    if (dialog.extended) {
        text += ", " + std::to_string(dialog.help_id);
    }
    return text + "\n";
}

}  // namespace

// Starts with its own LANGUAGE, since that statement holds for the resources after it until the
// next one. The optional statements must stand between the header and BEGIN; the controls follow
// in the order of the template's items.
std::string dialog_statement(int id, platform::DialogTemplate const& dialog) {
    std::string text = language_statement(dialog.language) + header_statement(id, dialog);
    // Written even when the style is 0, as a script without STYLE gets a default style.
    text += "STYLE " + rc_hex(dialog.style) + "\n";
    if (dialog.ex_style != 0) {
        text += "EXSTYLE " + rc_hex(dialog.ex_style) + "\n";
    }
    if (!dialog.caption.empty()) {
        text += "CAPTION " + rc_string(dialog.caption) + "\n";
    }
    // The style bit decides whether there is a font: without DS_SETFONT the template's point size
    // and face are ignored.
    if ((dialog.style & DS_SETFONT) != 0) {
        text += font_statement(dialog);
    }
    text += "BEGIN\n";
    for (auto const& item : dialog.items) {
        text += control_statement(item, dialog.extended);
    }
    return text + "END\n";
}

}  // namespace windows_export
