// The keyboard as a Wayland compositor describes it: an XKB keymap, the modifier state it
// reports, the locale's compose table for dead keys and compose sequences, and key repeat, which
// Wayland leaves to the client, at the rate and delay the compositor gives. Compiling the keymap
// and parsing the compose table take milliseconds that a window's first frame need not wait for:
// both can wait until the first key needs them.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/types.h"

struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xkb_compose_table;
struct xkb_compose_state;

namespace platform::wayland {

// What one key press means to the layer.
struct KeyStroke {
    UINT key = 0;  // the virtual key, 0 when the layer has none for this key
    unsigned modifiers = 0;
    std::string text;           // the characters typed, after composition; empty when none
    std::uint32_t keycode = 0;  // XKB's (evdev + 8)
    std::uint32_t keysym = 0;
    unsigned state = 0;  // the effective modifiers as XKB's mask (X's bits for the usual keymaps)
};

class Keyboard {
public:
    using Clock = std::chrono::steady_clock;

    // `locale` chooses the compose table (an LC_CTYPE name such as "fr_FR.UTF-8"), parsed by
    // prepare.
    explicit Keyboard(char const* locale);
    Keyboard(Keyboard const&) = delete;
    Keyboard& operator=(Keyboard const&) = delete;
    ~Keyboard();

    // Replaces the keymap with one in XKB text form; false (the old one kept) when it does not
    // compile.
    bool set_keymap(std::string_view text);
    // Keeps a keymap in XKB text form, compiled by prepare as set_keymap would.
    void keep_keymap(std::string_view text) { kept_keymap_ = text; }
    // Compiles the kept keymap and parses the compose table, each once: what keys need. The
    // calls below that need them call it first, so a key waits for them and keys stay in order;
    // a caller with time to spare calls it before.
    void prepare();
    // Whether a keymap was given, compiled or kept.
    bool has_keymap() const { return keymap_ != nullptr || !kept_keymap_.empty(); }
    void set_modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                       std::uint32_t group);
    // The layer's modifier bits (kShift, kControl, kAlt) of the current state.
    unsigned modifiers() const;

    // A key went down (`keycode`: the XKB keycode, the compositor's key + 8): its virtual key,
    // the modifiers and the characters it types; a key inside a compose sequence types nothing
    // until the sequence ends. The key starts repeating when the keymap says it repeats.
    KeyStroke press(std::uint32_t keycode, Clock::time_point now);
    // A key went up: its virtual key and the modifiers; repeating stops if it was that key.
    KeyStroke release(std::uint32_t keycode);
    // Nothing is held any more (the keyboard left the window).
    void release_all() { repeating_.reset(); }

    // Repeats per second and the delay before the first (rate 0: no repeat).
    void set_repeat(int rate, int delay_ms);
    // When the held key repeats next, if one repeats.
    std::optional<Clock::time_point> next_repeat() const;
    // How many repeats of the held key are due by `now`; advances the timer past them. Each
    // repeat is the key's press again, as `repeated` gives it.
    int repeats_due(Clock::time_point now);
    KeyStroke const& repeated() const { return repeating_->stroke; }

private:
    // Replaces the keymap with the one `text` describes, if it compiles.
    bool compile(std::string_view text);
    UINT virtual_key(std::uint32_t keycode) const;
    // The key's virtual key, modifiers, code, symbol and modifier mask in the present state.
    void describe(KeyStroke& stroke, std::uint32_t keycode) const;
    std::string typed(std::uint32_t keycode);

    struct Repeat {
        std::uint32_t keycode;
        KeyStroke stroke;
        Clock::time_point next;
    };

    xkb_context* context_;
    std::string locale_;  // of the compose table, until it is parsed
    std::string kept_keymap_;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
    xkb_compose_table* compose_table_ = nullptr;
    xkb_compose_state* compose_ = nullptr;
    int rate_ = 25;
    Clock::duration delay_ = std::chrono::milliseconds(600);
    std::optional<Repeat> repeating_;
};

}  // namespace platform::wayland
