// Names and descriptions for assistive technology through the system's annotation service
// (IAccPropServices): the window's client object (OBJID_CLIENT, CHILDID_SELF) answers with the
// given text in place of its own. A system without the service, or one that does not implement
// it (Wine answers E_NOTIMPL), leaves the windows as they are: the program works the same.
#include <objbase.h>
#include <oleacc.h>

#include <string_view>

#include "platform/user/window_observer.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

namespace {

// The service, made once on first use; null when the system has none.
IAccPropServices* annotation_service() {
    static IAccPropServices* const service = [] {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        IAccPropServices* made = nullptr;
        if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IAccPropServices, reinterpret_cast<void**>(&made)))) {
            return static_cast<IAccPropServices*>(nullptr);
        }
        return made;
    }();
    return service;
}

void annotate(HWND wnd, MSAAPROPID const& property, std::string_view text) {
    IAccPropServices* const service = annotation_service();
    if (service == nullptr) {
        return;
    }
    std::wstring const wide = wide_text(text);
    // The result is not looked at: an annotation that does not take changes nothing else.
    service->SetHwndPropStr(wnd, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property,
                            wide.c_str());
}

}  // namespace

}  // namespace platform::win32

void platform::user::set_accessible_name(HWND wnd, std::string_view name) {
    win32::annotate(wnd, PROPID_ACC_NAME, name);
}

void platform::user::set_accessible_description(HWND wnd, std::string_view description) {
    win32::annotate(wnd, PROPID_ACC_DESCRIPTION, description);
}
