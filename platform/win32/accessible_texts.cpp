// What a window tells assistive technology beyond its controls, on Windows: an announcement goes
// through a live region, a static text of the window's own that has no size (so nothing of it is
// drawn) and whose changes a screen reader speaks politely, after what it is saying; the note is
// a second such text, which a screen reader's review reaches without moving the focus.
#include <objbase.h>
#include <oleacc.h>

#include <string_view>

#include "platform/user/window_observer.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

namespace {

// Ids of the two texts among the window's children, outside the range a dialog template uses.
constexpr int kAnnouncementId = 0x7FF0;
constexpr int kNoteId = 0x7FF1;

// The live-setting property of UI Automation and its polite value, as the platform documents
// them for live regions annotated through IAccPropServices.
constexpr GUID kLiveSettingProperty = {
    0xC12BCD8E, 0x2A8E, 0x4950, {0x8A, 0xE7, 0x36, 0x25, 0x11, 0x1D, 0x58, 0xEB}};
constexpr LONG kPoliteLiveSetting = 1;

HWND top_level(HWND wnd) {
    HWND const root = GetAncestor(wnd, GA_ROOT);
    return root != nullptr ? root : wnd;
}

// The window's text with that id, made on first use as a child without a size.
HWND sizeless_text(HWND top, int id) {
    if (HWND const found = GetDlgItem(top, id)) {
        return found;
    }
    return CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0,
                           0, top, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
}

// Marks the text a polite live region; a system without the annotation service leaves it a
// plain text, whose changes it still reports.
void make_live_region(HWND text) {
    IAccPropServices* service = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IAccPropServices, reinterpret_cast<void**>(&service)))) {
        return;
    }
    VARIANT polite;
    VariantInit(&polite);
    polite.vt = VT_I4;
    polite.lVal = kPoliteLiveSetting;
    service->SetHwndProp(text, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, kLiveSettingProperty,
                         polite);
    service->Release();
}

}  // namespace

}  // namespace platform::win32

void platform::user::announce(HWND wnd, std::string_view text) {
    HWND const top = win32::top_level(wnd);
    bool const made = GetDlgItem(top, win32::kAnnouncementId) == nullptr;
    HWND const region = win32::sizeless_text(top, win32::kAnnouncementId);
    if (region == nullptr) {
        return;
    }
    if (made) {
        win32::make_live_region(region);
    }
    SetWindowTextW(region, win32::wide_text(text).c_str());
    NotifyWinEvent(EVENT_OBJECT_LIVEREGIONCHANGED, region, OBJID_CLIENT, CHILDID_SELF);
}

void platform::user::set_accessible_note(HWND wnd, std::string_view note) {
    HWND const top = win32::top_level(wnd);
    if (note.empty()) {
        if (HWND const text = GetDlgItem(top, win32::kNoteId)) {
            DestroyWindow(text);
        }
        return;
    }
    if (HWND const text = win32::sizeless_text(top, win32::kNoteId)) {
        SetWindowTextW(text, win32::wide_text(note).c_str());
    }
}
