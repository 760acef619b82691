/*
 * Keeps two tables from window handle to object: owners borrows objects that live elsewhere, while
 * wrappers owns the plain CWnd objects made here. The destroy observer is registered before the
 * first entry is made and clears both, so a handle value used again later does not lead to an old
 * object.
 */
#include "platform/framework/window_objects.h"

#include <memory>
#include <unordered_map>

#include "platform/framework/cwnd.h"
#include "platform/user/user.h"

namespace platform::framework {

namespace {

struct Objects {
    std::unordered_map<HWND, CWnd*> owners;
    std::unordered_map<HWND, std::unique_ptr<CWnd>> wrappers;
};

Objects& objects() {
    static Objects o;
    return o;
}

// A destroyed window leaves its object without a handle and its wrapper gone.
void forget_window(HWND wnd) {
    Objects& o = objects();
    if (auto found = o.owners.find(wnd); found != o.owners.end()) {
        // With its handle cleared, the object's destructor no longer looks up a window that is
        // gone.
        found->second->m_hWnd = nullptr;
        o.owners.erase(found);
    }
    o.wrappers.erase(wnd);
}

void observe_destruction() {
    static bool const observing = [] {
        platform::user::set_destroy_observer(&forget_window);
        return true;
    }();
    (void)observing;
}

}  // namespace

void attach(CWnd& object, HWND wnd) {
    observe_destruction();
    object.m_hWnd = wnd;
    objects().owners[wnd] = &object;
}

void detach(CWnd& object) {
    auto& owners = objects().owners;
    // The entry is erased only if it is still this object's; another object may have been attached
    // to the same window since.
    if (auto found = owners.find(object.m_hWnd);
        found != owners.end() && found->second == &object) {
        owners.erase(found);
    }
    object.m_hWnd = nullptr;
}

CWnd* owner_object(HWND wnd) {
    auto const& owners = objects().owners;
    auto const found = owners.find(wnd);
    return found != owners.end() ? found->second : nullptr;
}

CWnd* wrapper(HWND wnd) {
    observe_destruction();
    // The lookup inserts an empty slot for a new window. The object sits behind a unique_ptr, so
    // its address stays the same when the table grows.
    std::unique_ptr<CWnd>& slot = objects().wrappers[wnd];
    if (!slot) {
        slot = std::make_unique<CWnd>();
        slot->m_hWnd = wnd;
    }
    return slot.get();
}

}  // namespace platform::framework
