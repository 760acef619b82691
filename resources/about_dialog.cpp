// The About box's template: the icon, two lines of text and the OK button.
#include "platform/constants.h"
#include "resources/program_resources.h"
#include "resources/resource.h"

namespace resources {

namespace {

// Builds the About box's template in memory: about_dialog sets the frame, size and font, then
// lists the controls, each filled in by item, which adds the styles of a visible child.
constexpr DWORD kVisibleChild = WS_CHILD | WS_VISIBLE;

platform::DialogItemTemplate item(platform::ControlClass control_class, int id, short x, short y,
                                  short cx, short cy, DWORD style, char const* text) {
    platform::DialogItemTemplate control;
    control.control_class = control_class;
    control.id = id;
    control.x = x;
    control.y = y;
    control.cx = cx;
    control.cy = cy;
    control.style = kVisibleChild | style;
    control.text = text;
    return control;
}

}  // namespace

platform::DialogTemplate about_dialog() {
    using platform::ControlClass;
    platform::DialogTemplate dialog;
    dialog.extended = false;
    // DS_SETFONT is what makes the point size and face below count.
    dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    // The OK button ends at 178 + 50 = 228, which leaves a margin of 7 on the right, the same as
    // above it.
    dialog.cx = 235;
    dialog.cy = 55;
    dialog.caption = "A propos de Sautelon";
    dialog.point_size = 8;
    dialog.face = "MS Sans Serif";
    dialog.language = kLanguage;

    auto icon = item(ControlClass::static_text, IDC_STATIC, 11, 17, 20, 20, SS_ICON, "");
    // Set afterwards because item has no parameter for a picture; the text stays empty.
    icon.icon_resource = IDR_MAINFRAME;
    dialog.items = {
        icon,
        item(ControlClass::static_text, IDC_STATIC, 40, 10, 119, 8,
             WS_GROUP | SS_LEFT | SS_NOPREFIX, "Sautelon version 1.0"),
        item(ControlClass::static_text, IDC_STATIC, 40, 25, 119, 8, WS_GROUP | SS_LEFT,
             "Tour du cavalier, échiquier 8 × 8"),
        item(ControlClass::button, IDOK, 178, 7, 50, 14, WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON,
             "OK"),
    };
    return dialog;
}

}  // namespace resources
