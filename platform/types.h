// Basic types of the window layer: integers, checked handles, geometry and colours.
#pragma once

#include <cstdint>

using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using UINT_PTR = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using INT_PTR = std::intptr_t;
using LRESULT = std::intptr_t;
using LANGID = WORD;
using COLORREF = std::uint32_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;

// Handles are opaque values looked up in the layer's tables: the pointee types are never defined,
// so a handle cannot be dereferenced, and a stale or foreign one is refused by the lookup.
struct HWND_tag;
struct HDC_tag;
struct HBRUSH_tag;
struct HFONT_tag;
struct HICON_tag;
struct HMENU_tag;
using HWND = HWND_tag*;
using HDC = HDC_tag*;
using HBRUSH = HBRUSH_tag*;
using HFONT = HFONT_tag*;
using HICON = HICON_tag*;
using HCURSOR = HICON;
using HMENU = HMENU_tag*;
using HGDIOBJ = void*;

struct POINT {
    LONG x = 0;
    LONG y = 0;
    friend bool operator==(POINT const&, POINT const&) = default;
};

struct SIZE {
    LONG cx = 0;
    LONG cy = 0;
    friend bool operator==(SIZE const&, SIZE const&) = default;
};

// Left/top inclusive, right/bottom exclusive.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
    friend bool operator==(RECT const&, RECT const&) = default;
};

// Red in the low byte, then green, then blue.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return BYTE(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return BYTE((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return BYTE((c >> 16) & 0xFF);
}

constexpr WORD LOWORD(std::uintptr_t v) {
    return WORD(v & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t v) {
    return WORD((v >> 16) & 0xFFFF);
}
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    return WPARAM(low) | (WPARAM(high) << 16);
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return LPARAM(DWORD(low) | (DWORD(high) << 16));
}
