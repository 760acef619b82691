// Windows that the Windows tests post to: a top-level window and a child of it, of a class that
// counts what is dispatched to it; and the messages of a kind still waiting in the queue.
#pragma once

#include <vector>

#include "platform/types.h"

namespace test {

class TestWindows {
public:
    TestWindows();
    TestWindows(TestWindows const&) = delete;
    TestWindows& operator=(TestWindows const&) = delete;
    ~TestWindows();

    HWND top() const { return top_; }
    HWND child() const { return child_; }
    // How many messages numbered WM_USER and above have been dispatched to either window.
    static int dispatched();

private:
    HWND top_ = nullptr;
    HWND child_ = nullptr;
};

struct QueuedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    friend bool operator==(QueuedMessage const&, QueuedMessage const&) = default;
};

// Empties the queue of posted messages; gives its WM_CLOSE, WM_SYSCOMMAND and WM_USER.. ones in
// their order.
std::vector<QueuedMessage> take_queued();

}  // namespace test
