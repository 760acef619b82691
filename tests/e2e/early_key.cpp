// Types a key at the earliest moment a person could: as soon as a window of the display (not
// the root) has the keyboard focus, a press and a release of KEYSYM are sent to it, then the
// tool prints how many milliseconds after its start the window got the focus.
//   early_key KEYSYM MS        waits at most MS for a focused window (exit status 1 after that)
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

void send_key(Display* display, Window window, KeyCode code) {
    for (int const type : {KeyPress, KeyRelease}) {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.keycode = code;
        event.xkey.same_screen = True;
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XSync(display, False);
}

}  // namespace

int main(int argc, char** argv) {
    Display* const display = argc == 3 ? XOpenDisplay(nullptr) : nullptr;
    KeySym const keysym = argc == 3 ? XStringToKeysym(argv[1]) : NoSymbol;
    if (display == nullptr || keysym == NoSymbol) {
        std::fprintf(stderr, "usage: early_key KEYSYM MS (with DISPLAY set)\n");
        return 2;
    }
    auto const started = std::chrono::steady_clock::now();
    auto const deadline = started + std::chrono::milliseconds(std::atol(argv[2]));
    while (std::chrono::steady_clock::now() < deadline) {
        Window focus = None;
        int revert = 0;
        XGetInputFocus(display, &focus, &revert);
        if (focus != None && focus != PointerRoot && focus != DefaultRootWindow(display)) {
            auto const at = std::chrono::steady_clock::now();
            send_key(display, focus, XKeysymToKeycode(display, keysym));
            std::printf("%.1f\n", std::chrono::duration<double, std::milli>(at - started).count());
            XCloseDisplay(display);
            return 0;
        }
    }
    XCloseDisplay(display);
    return 1;
}
