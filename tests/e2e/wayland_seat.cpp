// Gives a headless compositor's seat a pointer and a keyboard, as plugging in a mouse and a
// keyboard would: a compositor without input devices offers clients neither, so the pointer that
// `swaymsg seat seat0 cursor ...` moves reaches no window. Runs until it is ended (by its pid);
// prints "ready" once both devices exist.
//
// The two device protocols (wlroots' virtual pointer and virtual keyboard) ship with no Debian
// package here, so their few requests are described below from their published definitions.
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// zwlr_virtual_pointer_v1 and zwp_virtual_keyboard_v1: only destroy is ever sent by this tool,
// but each request is listed so that the opcodes match the protocols.
wl_message const kPointerRequests[] = {
    {"motion", "uff", nullptr},   {"motion_absolute", "uuuuu", nullptr},
    {"button", "uuu", nullptr},   {"axis", "uuf", nullptr},
    {"frame", "", nullptr},       {"axis_source", "u", nullptr},
    {"axis_stop", "uu", nullptr}, {"axis_discrete", "uufi", nullptr},
    {"destroy", "", nullptr},
};
wl_interface const kPointerInterface = {"zwlr_virtual_pointer_v1", 2, 9,
                                        kPointerRequests,          0, nullptr};
wl_message const kKeyboardRequests[] = {
    {"keymap", "uhu", nullptr},
    {"key", "uuu", nullptr},
    {"modifiers", "uuuu", nullptr},
    {"destroy", "", nullptr},
};
wl_interface const kKeyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4,
                                         kKeyboardRequests,         0, nullptr};

wl_interface const* kPointerTypes[] = {&wl_seat_interface, &kPointerInterface};
wl_message const kPointerManagerRequests[] = {
    {"create_virtual_pointer", "?on", kPointerTypes},
    {"destroy", "", nullptr},
};
wl_interface const kPointerManagerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 2,
                                               kPointerManagerRequests,           0, nullptr};
wl_interface const* kKeyboardTypes[] = {&wl_seat_interface, &kKeyboardInterface};
wl_message const kKeyboardManagerRequests[] = {
    {"create_virtual_keyboard", "on", kKeyboardTypes},
};
wl_interface const kKeyboardManagerInterface = {"zwp_virtual_keyboard_manager_v1", 1, 1,
                                                kKeyboardManagerRequests,          0, nullptr};

struct Globals {
    wl_seat* seat = nullptr;
    wl_proxy* pointer_manager = nullptr;
    wl_proxy* keyboard_manager = nullptr;
};

void on_global(void* data, wl_registry* registry, std::uint32_t name, char const* interface,
               std::uint32_t) {
    auto& g = *static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && g.seat == nullptr) {
        g.seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, kPointerManagerInterface.name) == 0) {
        g.pointer_manager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kPointerManagerInterface, 1));
    } else if (std::strcmp(interface, kKeyboardManagerInterface.name) == 0) {
        g.keyboard_manager =
            static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kKeyboardManagerInterface, 1));
    }
}

void on_global_remove(void*, wl_registry*, std::uint32_t) {}

wl_registry_listener const kRegistryListener{on_global, on_global_remove};

}  // namespace

int main() {
    wl_display* const display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wayland_seat: no compositor\n");
        return 1;
    }
    Globals g;
    wl_registry* const registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &g);
    wl_display_roundtrip(display);
    if (g.seat == nullptr || g.pointer_manager == nullptr || g.keyboard_manager == nullptr) {
        std::fprintf(stderr, "wayland_seat: the compositor offers no virtual devices\n");
        return 1;
    }
    wl_proxy_marshal_constructor(g.pointer_manager, 0, &kPointerInterface, g.seat, nullptr);
    wl_proxy_marshal_constructor(g.keyboard_manager, 0, &kKeyboardInterface, g.seat, nullptr);
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);
    while (wl_display_dispatch(display) >= 0) {
    }
    return 0;
}
