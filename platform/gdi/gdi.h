// Graphics services: device contexts, solid brushes, fonts, text and icons, all drawn with Cairo
// into a top-level window's backing store.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <optional>

#include "platform/constants.h"
#include "platform/icon_pixels.h"
#include "platform/resources.h"
#include "platform/types.h"

struct LOGFONT {
    LONG lfHeight = 0;  // > 0: cell height in pixels; < 0: character (em) height; 0: default
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;  // 0 means normal
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};
using LOGFONTA = LOGFONT;

struct TEXTMETRIC {
    LONG tmHeight = 0;  // ascent + descent
    LONG tmAscent = 0;
    LONG tmDescent = 0;
    LONG tmAveCharWidth = 0;  // average width of a..z, A..Z, rounded
};

// System colours.
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_BACKGROUND = 1;

// Stock objects.
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int DEFAULT_GUI_FONT = 17;
inline constexpr int SYSTEM_FONT = 13;

// DrawText formats.
inline constexpr UINT DT_LEFT = 0x0000;
inline constexpr UINT DT_CENTER = 0x0001;
inline constexpr UINT DT_RIGHT = 0x0002;
inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOPREFIX = 0x0800;

// DrawEdge: an outer and an inner ring, each raised or sunken; the sides to draw.
inline constexpr UINT BDR_RAISEDOUTER = 0x0001;
inline constexpr UINT BDR_SUNKENOUTER = 0x0002;
inline constexpr UINT BDR_RAISEDINNER = 0x0004;
inline constexpr UINT BDR_SUNKENINNER = 0x0008;
inline constexpr UINT EDGE_RAISED = 0x0005;
inline constexpr UINT EDGE_SUNKEN = 0x000A;
inline constexpr UINT EDGE_ETCHED = 0x0006;
inline constexpr UINT EDGE_BUMP = 0x0009;
inline constexpr UINT BF_LEFT = 0x0001;
inline constexpr UINT BF_TOP = 0x0002;
inline constexpr UINT BF_RIGHT = 0x0004;
inline constexpr UINT BF_BOTTOM = 0x0008;
inline constexpr UINT BF_RECT = 0x000F;
inline constexpr UINT BF_MIDDLE = 0x0800;  // also fill the inside with the face colour
inline constexpr UINT BF_ADJUST = 0x2000;  // shrink the rectangle to the inside

// Every call refuses a stale handle, a handle of another kind or a value never issued: it does
// nothing and gives 0, FALSE or null.
HBRUSH CreateSolidBrush(COLORREF colour);
// The face comes from fontconfig by family name ("MS Sans Serif" and "MS Shell Dlg" become
// Liberation Sans), weight and italic. lfHeight > 0 is the cell height (ascent + descent), < 0
// minus the em size in pixels, 0 the stock font's size. Text is drawn fully hinted and without
// antialiasing, so each pixel of a letter is exactly the text colour.
HFONT CreateFontIndirectA(LOGFONT const* font);
BOOL DeleteObject(HGDIOBJ object);                 // brushes and fonts; stock objects are refused
HGDIOBJ GetStockObject(int index);                 // never counted as live, never deleted
HGDIOBJ SelectObject(HDC handle, HGDIOBJ object);  // fonts and brushes; gives the previous one
COLORREF GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);  // stock

// Each setter gives the previous value; a refused context gives CLR_INVALID (colours) or 0.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);

// The brush may also be a system colour index plus one, as on the classic platform.
int FillRect(HDC handle, RECT const* rect, HBRUSH brush);
int FrameRect(HDC handle, RECT const* rect, HBRUSH brush);
BOOL DrawEdge(HDC handle, RECT* rect, UINT edge, UINT flags);
BOOL DrawFocusRect(HDC handle, RECT const* rect);
// Texts are UTF-8; a negative length means up to the terminating NUL. With OPAQUE background mode
// the text's cell (its width by the font's cell height) is filled with the background colour.
// TextOutA puts the cell's top-left corner at (x, y).
BOOL TextOutA(HDC handle, int x, int y, char const* text, int length);
// DrawTextA lays out one line in the rectangle (DT_LEFT, DT_CENTER, DT_RIGHT; DT_VCENTER with
// DT_SINGLELINE) and clips to it; "&x" underlines x and "&&" is one '&' unless DT_NOPREFIX;
// DT_CALCRECT only sets the rectangle's right and bottom. Returns the text's height.
int DrawTextA(HDC handle, char const* text, int length, RECT* rect, UINT format);
BOOL GetTextExtentPoint32A(HDC handle, char const* text, int length, SIZE* size);
BOOL GetTextMetricsA(HDC handle, TEXTMETRIC* metrics);
BOOL DrawIcon(HDC dc, int x, int y, HICON icon);  // the icon's 32 x 32 image, through its mask
BOOL DestroyIcon(HICON icon);

namespace platform::gdi {

// A device context drawing into `surface` with its origin at `origin` and every drawing clipped
// to `clip`, both in the surface's logical pixels (its device pixels divided by its Cairo device
// scale). Used by the window services for GetDC/BeginPaint.
HDC create_dc(cairo_surface_t* surface, POINT origin, RECT clip);
void destroy_dc(HDC dc);
// The Cairo context of a device context (origin and clip applied), for the controls' own drawing.
// The graphics calls above write pixels directly, limited to the context's clip: a clip added to
// this Cairo context applies to Cairo drawing only.
cairo_t* cairo(HDC handle);
// A horizontal or vertical line from `from` up to `to` (not included), as wide as a one-pixel line
// is at the surface's scale wherever it lies: a text caret, a menu's separator.
BOOL draw_line(HDC handle, POINT from, POINT to, COLORREF colour);
bool is_dc(HDC dc);
bool is_brush(HBRUSH brush);
// The colour of a live brush; nothing for any other handle.
std::optional<COLORREF> brush_colour(HBRUSH brush);
// A stock brush of the colour, made on first use and kept for the run.
HBRUSH stock_colour_brush(COLORREF colour);

HICON create_icon(IconGroup const& group);
bool is_icon(HICON icon);
// The icon's image nearest to `size` pixels, scaled to it, as premultiplied ARGB.
IconPixels icon_pixels(HICON handle, int size);
IconPixels rasterise(IconImage const& image);

// Begins fontconfig's set-up (its configuration and caches, a few milliseconds) on a thread of
// its own, so that it runs while the program does other work, such as opening the display; the
// first font that is drawn or measured waits for it. Once is enough; later calls do nothing.
void begin_font_setup();

// Whether fontconfig offers any font file at all; without one no text can be drawn.
bool any_font_installed();

// How many faces fontconfig has matched: one for each different face (family, weight, slant)
// that a font has been drawn or measured with. Creating a font matches nothing.
std::size_t faces_matched();

// Metrics of a font (the stock GUI font when null; all zero for a refused handle). The stock GUI
// font is 8-point "MS Sans Serif" at 96 dpi (em 11 px): cell 13, average width 6.
TEXTMETRIC font_metrics(HFONT handle);

}  // namespace platform::gdi
