// Dialog units to pixels, from the dialog font's base units. Internal to platform/user.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/resources.h"

namespace platform::user::detail {

// The font a template asks for: its point size at 96 logical pixels per inch, and for an extended
// template its weight, italic and character set as well.
LOGFONT dialog_logfont(DialogTemplate const& dialog);
// The average width of a..z, A..Z and the cell height of the font.
SIZE base_units(HFONT font);
// Horizontal units are quarters of the base width, vertical ones eighths of the base height;
// each value is rounded to the nearest pixel, halves away from zero.
LONG units_to_pixels(LONG units, LONG base, LONG divisor);
RECT units_to_pixels(SIZE base, short x, short y, short cx, short cy);

}  // namespace platform::user::detail
