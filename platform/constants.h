// Numeric constants of the window layer: messages, notifications, styles, commands, keys, metrics.
#pragma once

#include "platform/types.h"

// Window messages.
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_ICONERASEBKGND = 0x0027;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
// The forms sent while Alt is held lie 4 above the plain ones: 0x0100 + 4 = 0x0104, and likewise
// for the release.
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
// The values from here to WM_CTLCOLORSTATIC must stay consecutive and in the order of the
// CTLCOLOR_ kinds, which are found by subtraction: 0x0138 - 0x0132 = 6, CTLCOLOR_STATIC.
inline constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;

// Kinds of control handed to OnCtlColor (message - WM_CTLCOLORMSGBOX).
inline constexpr UINT CTLCOLOR_MSGBOX = 0;
inline constexpr UINT CTLCOLOR_EDIT = 1;
inline constexpr UINT CTLCOLOR_LISTBOX = 2;
inline constexpr UINT CTLCOLOR_BTN = 3;
inline constexpr UINT CTLCOLOR_DLG = 4;
inline constexpr UINT CTLCOLOR_SCROLLBAR = 5;
inline constexpr UINT CTLCOLOR_STATIC = 6;

// WM_ACTIVATE states.
inline constexpr UINT WA_INACTIVE = 0;
inline constexpr UINT WA_ACTIVE = 1;

// Notification codes (high word of WM_COMMAND's wParam).
inline constexpr WORD BN_CLICKED = 0;
// The control's id fills the low word, so EN_CHANGE from control 5 arrives as wParam 0x03000005.
inline constexpr WORD EN_SETFOCUS = 0x0100;
inline constexpr WORD EN_KILLFOCUS = 0x0200;
inline constexpr WORD EN_CHANGE = 0x0300;

// Command ids.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
// Shared by controls that are never looked up by id, so it does not identify one. Cut to a 16-bit
// word it reads 0xFFFF and no longer equals -1.
inline constexpr int IDC_STATIC = -1;
// Above 32767, so it must stay unsigned when taken from a 16-bit word; as a signed one it would
// turn negative.
inline constexpr UINT ID_HELP = 0xE146;

// System commands (WM_SYSCOMMAND wParam; the low four bits are the system's own).
inline constexpr UINT SC_MOVE = 0xF010;
// Compare only after masking with 0xFFF0: a wParam of 0xF023 is still SC_MINIMIZE.
inline constexpr UINT SC_MINIMIZE = 0xF020;
inline constexpr UINT SC_CLOSE = 0xF060;
inline constexpr UINT SC_KEYMENU = 0xF100;
inline constexpr UINT SC_RESTORE = 0xF120;

// Window styles.
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
// Two bits, one of which is WS_BORDER. A window has a caption only if both are set, so test (style
// & WS_CAPTION) == WS_CAPTION; a nonzero result alone may be just a border.
inline constexpr DWORD WS_CAPTION = 0x00C00000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
// The same bit as WS_MINIMIZEBOX: it marks a group on a control and a minimise box on a top-level
// window, so look at the kind of window before testing it.
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
// Belongs to the extended style, a separate word from the WS_ values above; do not combine it with
// them.
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

// Dialog styles.
inline constexpr DWORD DS_SETFONT = 0x0040;
// The low 16 bits of a style mean something different for each window class: 0x0080 is also
// ES_AUTOHSCROLL and SS_NOPREFIX.
inline constexpr DWORD DS_MODALFRAME = 0x0080;

// Control styles.
inline constexpr DWORD ES_LEFT = 0x0000;
inline constexpr DWORD ES_CENTER = 0x0001;
// Left alignment is the absence of this bit and ES_CENTER, since ES_LEFT is 0 and cannot be tested
// with a mask.
inline constexpr DWORD ES_RIGHT = 0x0002;
inline constexpr DWORD ES_AUTOHSCROLL = 0x0080;
inline constexpr DWORD ES_READONLY = 0x0800;
inline constexpr DWORD BS_PUSHBUTTON = 0x0000;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
// Button types are numbers, not flags: BS_AUTOCHECKBOX (3) contains the bit of BS_DEFPUSHBUTTON
// (1). Mask with this first, then compare for equality.
inline constexpr DWORD BS_TYPEMASK = 0x000F;
inline constexpr DWORD SS_LEFT = 0x0000;
inline constexpr DWORD SS_ICON = 0x0003;
// As for buttons, the type is a number under this mask; SS_NOPREFIX lies outside it and combines
// with any type.
inline constexpr DWORD SS_TYPEMASK = 0x001F;
inline constexpr DWORD SS_NOPREFIX = 0x0080;

// Edit control messages: the selection's start and end (with no selection, both the caret).
inline constexpr UINT EM_GETSEL = 0x00B0;
inline constexpr UINT EM_SETSEL = 0x00B1;

// What a control wants of the dialog manager's keys (WM_GETDLGCODE).
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
// These are flags and may be joined: all three together give 0x0089.
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;

// Button messages and check states.
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr WPARAM BST_UNCHECKED = 0;
inline constexpr WPARAM BST_CHECKED = 1;

// Static control messages.
inline constexpr UINT STM_SETICON = 0x0170;

// Icons.
inline constexpr WPARAM ICON_SMALL = 0;
inline constexpr WPARAM ICON_BIG = 1;

// Menus.
inline constexpr UINT MF_STRING = 0x0000;
// A flag to test for; MF_STRING is 0, so a text item is known by the absence of other type bits.
inline constexpr UINT MF_SEPARATOR = 0x0800;

// System metrics.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Fonts.
inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE PROOF_QUALITY = 2;
// Pitch and family share one byte, the pitch in the low bits: a variable-pitch FF_SWISS font is
// 0x22.
inline constexpr BYTE VARIABLE_PITCH = 0x02;
inline constexpr BYTE FF_ROMAN = 0x10;
inline constexpr BYTE FF_SWISS = 0x20;
inline constexpr LONG FW_NORMAL = 400;
inline constexpr LONG FW_BOLD = 700;
// Counts the terminating null, which leaves 31 characters for the name.
inline constexpr int LF_FACESIZE = 32;

// Virtual keys.
inline constexpr UINT VK_BACK = 0x08;
inline constexpr UINT VK_TAB = 0x09;
inline constexpr UINT VK_RETURN = 0x0D;
inline constexpr UINT VK_SHIFT = 0x10;
inline constexpr UINT VK_CONTROL = 0x11;
inline constexpr UINT VK_MENU = 0x12;
inline constexpr UINT VK_ESCAPE = 0x1B;
inline constexpr UINT VK_SPACE = 0x20;
inline constexpr UINT VK_END = 0x23;
inline constexpr UINT VK_HOME = 0x24;
inline constexpr UINT VK_LEFT = 0x25;
inline constexpr UINT VK_UP = 0x26;
inline constexpr UINT VK_RIGHT = 0x27;
inline constexpr UINT VK_DOWN = 0x28;
// Virtual keys are not characters: 0x2E is also the code of '.', and VK_LEFT's 0x25 that of '%'.
// Do not compare a WM_CHAR value with these.
inline constexpr UINT VK_DELETE = 0x2E;
inline constexpr UINT VK_APPS = 0x5D;  // the Menu key
inline constexpr UINT VK_F1 = 0x70;
inline constexpr UINT VK_F2 = 0x71;
// Function keys are consecutive, so Fn is VK_F1 + n - 1: F4 is 0x70 + 3 = 0x73.
inline constexpr UINT VK_F4 = 0x73;
inline constexpr UINT VK_F10 = 0x79;

// Languages.
inline constexpr LANGID LANG_FRENCH_FRANCE = 0x040C;
