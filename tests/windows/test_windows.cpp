/*
 * Gives tests two real windows whose procedure counts the messages dispatched to them, and a way
 * to empty the thread's queue of posted messages. The count is one global shared by all windows of
 * the class, and each new TestWindows sets it back to zero.
 */
#include "tests/windows/test_windows.h"

namespace test {

namespace {

constexpr char const kClassName[] = "SautelonTestWindow";
int g_dispatched = 0;

LRESULT CALLBACK count_dispatched(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message >= WM_USER) {
        ++g_dispatched;
    }
    return DefWindowProcA(wnd, message, wParam, lParam);
}

void register_class() {
    // A function's static is initialised once, so later fixtures reuse the class; registering the
    // same name again would fail.
    static bool const registered = [] {
        WNDCLASSA window_class{};
        window_class.lpfnWndProc = &count_dispatched;
        window_class.hInstance = GetModuleHandleA(nullptr);
        window_class.lpszClassName = kClassName;
        return RegisterClassA(&window_class) != 0;
    }();
    (void)registered;
}

bool is_taken(UINT message) {
    return message == WM_CLOSE || message == WM_SYSCOMMAND || message >= WM_USER;
}

}  // namespace

TestWindows::TestWindows() {
    register_class();
    top_ = CreateWindowExA(0, kClassName, "top", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
    child_ = CreateWindowExA(0, kClassName, "child", WS_CHILD, 0, 0, 10, 10, top_, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    g_dispatched = 0;
}

TestWindows::~TestWindows() {
    // Destroying the top window destroys its child as well.
    DestroyWindow(top_);
    take_queued();
}

int TestWindows::dispatched() {
    return g_dispatched;
}

std::vector<QueuedMessage> take_queued() {
    std::vector<QueuedMessage> taken;
    MSG message{};
    // Posted messages only: no painting, input or timers.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_POSTMESSAGE)) {
        // A message of another kind has already been removed by the peek and is dropped here.
        if (is_taken(message.message)) {
            taken.push_back({message.hwnd, message.message, message.wParam});
        }
    }
    return taken;
}

}  // namespace test
