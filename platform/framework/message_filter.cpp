/*
 * Offers a message to the framework objects from its window up through the parents, stopping at
 * the first that takes it.
 */
#include "platform/framework/message_filter.h"

#include "platform/framework/cwnd.h"
#include "platform/framework/window_objects.h"
#include "platform/user/user.h"
#include "platform/user/window_observer.h"

namespace platform::framework {

namespace {

bool pre_translate(MSG const& message) {
    // The objects may change the message they are given; a change reaches the next parent's object
    // but not the caller.
    MSG copy = message;
    for (HWND wnd = message.hwnd; wnd != nullptr; wnd = platform::user::parent_window(wnd)) {
        if (CWnd* object = owner_object(wnd);
            object != nullptr && object->PreTranslateMessage(&copy)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void filter_messages() {
    platform::user::set_message_filter(&pre_translate);
}

}  // namespace platform::framework
