// Icons from resources, system metrics, resource strings, time and the live object counts.
#include <map>

#include "platform/gdi/gdi.h"
#include "platform/user/busy.h"
#include "platform/user/window.h"

namespace {

// Icons are shared: one per resource for the whole run.
std::map<int, HICON>& loaded_icons() {
    static std::map<int, HICON> icons;
    return icons;
}

}  // namespace

HICON LoadIconA(int resourceId) {
    // operator[] adds a null handle for an id not seen before, and the reference lets the result
    // below go straight into the map. A stored handle is checked before reuse, so an icon
    // destroyed elsewhere is made again.
    HICON& icon = loaded_icons()[resourceId];
    if (platform::gdi::is_icon(icon)) {
        return icon;
    }
    platform::IconGroup const* group = platform::Resources::instance().icon_group(resourceId);
    // With no such group the entry stays null, and the next call looks the resource up again.
    icon = group != nullptr ? platform::gdi::create_icon(*group) : nullptr;
    return icon;
}

void platform::user::release_shared_icons() {
    for (auto const& [id, icon] : loaded_icons()) {
        DestroyIcon(icon);
    }
    // Emptied so that a later LoadIconA cannot find the destroyed handles.
    loaded_icons().clear();
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXICON:
        case SM_CYICON:
            return 32;
        case SM_CXSMICON:
        case SM_CYSMICON:
            return 16;
        case SM_CXSCREEN:
            return platform::user::backend().screen_size().cx;
        case SM_CYSCREEN:
            return platform::user::backend().screen_size().cy;
        default:
            return 0;
    }
}

int LoadStringA(UINT id, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    std::string const* text = platform::Resources::instance().string(static_cast<int>(id));
    // A missing string is copied as empty text, so the caller still gets a terminated buffer and a
    // count of 0.
    return static_cast<int>(platform::user::detail::copy_text(
        text != nullptr ? *text : std::string{}, WPARAM(size), reinterpret_cast<LPARAM>(buffer)));
}

void Sleep(DWORD milliseconds) {
    platform::user::detail::held_by_pause();
    platform::user::backend().sleep(platform::Milliseconds(milliseconds));
    // Checked after the wait, so a close request taken while sleeping throws ClosedDuringHold from
    // here, through the calling handler.
    platform::user::detail::end_if_closed_during_hold();
}
