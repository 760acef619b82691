// On Windows the graphics services are GDI32's; the framework asks one question of its own.
#pragma once

#include "platform/constants.h"

namespace platform::gdi {

// A display context that GDI knows (a released one of the system's cache still counts).
inline bool is_dc(HDC dc) {
    DWORD const kind = GetObjectType(dc);
    return kind == OBJ_DC || kind == OBJ_MEMDC;
}

}  // namespace platform::gdi
