/*
 * Turns a dialog template's point size into a font height, and its dialog units into pixels scaled
 * by that font's measured size, all with one rounding rule.
 */
#include "platform/user/dialog_units.h"

#include <cstring>

namespace platform::user::detail {

namespace {

// Logical pixels per inch: a display's own resolution only changes its device scale.
constexpr LONG kLogicalDpi = 96;

// The negative branch mirrors the positive one because integer division truncates towards zero: -6
// / 4 gives -((6 + 2) / 4) = -2.
LONG divide_rounded(LONG numerator, LONG denominator) {
    LONG const half = denominator / 2;
    return numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
}

}  // namespace

LOGFONT dialog_logfont(DialogTemplate const& dialog) {
    LOGFONT font{};
    // A negative height asks for character height, not cell height: 8 points give -11.
    font.lfHeight = -divide_rounded(LONG(dialog.point_size) * kLogicalDpi, 72);
    if (dialog.extended) {
        font.lfWeight = dialog.weight;
        font.lfItalic = dialog.italic ? 1 : 0;
        font.lfCharSet = dialog.charset;
    } else {
        font.lfCharSet = DEFAULT_CHARSET;
    }
    // The zeroed last byte stays untouched, so a longer name is cut but still terminated.
    std::strncpy(font.lfFaceName, dialog.face.c_str(), sizeof font.lfFaceName - 1);
    return font;
}

SIZE base_units(HFONT font) {
    TEXTMETRIC const metrics = platform::gdi::font_metrics(font);
    return {metrics.tmAveCharWidth, metrics.tmHeight};
}

LONG units_to_pixels(LONG units, LONG base, LONG divisor) {
    return divide_rounded(units * base, divisor);
}

RECT units_to_pixels(SIZE base, short x, short y, short cx, short cy) {
    LONG const left = units_to_pixels(x, base.cx, 4);
    LONG const top = units_to_pixels(y, base.cy, 8);
    return {left, top, left + units_to_pixels(cx, base.cx, 4),
            top + units_to_pixels(cy, base.cy, 8)};
}

}  // namespace platform::user::detail
