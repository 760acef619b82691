/*
 * Turns key codes from the compositor into virtual keys, modifiers and typed text with
 * libxkbcommon, and times the repeats. prepare does the slow setup on the first call that needs
 * it. press describes the key, feeds the compose state and arms the repeat; release disarms it.
 * The caller drives repetition by asking next_repeat for the time, repeats_due for the count and
 * repeated for the stroke.
 */
#include "platform/backend/wayland/keyboard.h"

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/common/keysyms.h"

namespace platform::wayland {

Keyboard::Keyboard(char const* locale)
    : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)), locale_(locale) {}

Keyboard::~Keyboard() {
    xkb_compose_state_unref(compose_);
    xkb_compose_table_unref(compose_table_);
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

// Emptying both strings makes each piece of work happen once, even when it fails. Without a
// compose table compose_ stays null and keys type their plain text.
void Keyboard::prepare() {
    if (!kept_keymap_.empty()) {
        compile(kept_keymap_);
        kept_keymap_.clear();
    }
    if (!locale_.empty() && context_ != nullptr) {
        compose_table_ = xkb_compose_table_new_from_locale(context_, locale_.c_str(),
                                                           XKB_COMPOSE_COMPILE_NO_FLAGS);
        if (compose_table_ != nullptr) {
            compose_ = xkb_compose_state_new(compose_table_, XKB_COMPOSE_STATE_NO_FLAGS);
        }
    }
    locale_.clear();
}

bool Keyboard::set_keymap(std::string_view text) {
    kept_keymap_.clear();  // older than this one
    return compile(text);
}

bool Keyboard::compile(std::string_view text) {
    if (context_ == nullptr) {
        return false;
    }
    // The new keymap is compiled before the old one is let go, so text that does not compile
    // leaves the keyboard working as before.
    xkb_keymap* const keymap = xkb_keymap_new_from_buffer(
        context_, text.data(), text.size(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) {
        return false;
    }
    xkb_state_unref(state_);
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = xkb_state_new(keymap);
    // A held key and a half-finished compose sequence belong to the old keymap, so neither carries
    // over.
    repeating_.reset();
    if (compose_ != nullptr) {
        xkb_compose_state_reset(compose_);
    }
    return true;
}

void Keyboard::set_modifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                             std::uint32_t group) {
    // The kept keymap must be compiled first, or there would be no state to take this update and
    // the modifiers would be lost.
    prepare();
    if (state_ != nullptr) {
        xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
    }
}

unsigned Keyboard::modifiers() const {
    struct Bit {
        char const* name;
        unsigned bit;
    };
    static constexpr std::array kBits{Bit{XKB_MOD_NAME_SHIFT, kShift},
                                      Bit{XKB_MOD_NAME_CTRL, kControl},
                                      Bit{XKB_MOD_NAME_ALT, kAlt}};
    unsigned result = 0;
    for (Bit const& b : kBits) {
        if (state_ != nullptr &&
            xkb_state_mod_name_is_active(state_, b.name, XKB_STATE_MODS_EFFECTIVE) > 0) {
            result |= b.bit;
        }
    }
    return result;
}

// Reads the key's unshifted and shifted symbols in its current layout rather than the symbol the
// modifiers select, so the virtual key does not change with Shift. A level with no symbol or
// several counts as NoSymbol.
UINT Keyboard::virtual_key(std::uint32_t keycode) const {
    xkb_layout_index_t const layout = xkb_state_key_get_layout(state_, keycode);
    auto const symbol = [&](xkb_level_index_t level) -> unsigned long {
        xkb_keysym_t const* syms = nullptr;
        int const count = xkb_keymap_key_get_syms_by_level(keymap_, keycode, layout, level, &syms);
        return count == 1 ? syms[0] : XKB_KEY_NoSymbol;
    };
    return virtual_key_of_levels(symbol(0), symbol(1));
}

std::string Keyboard::typed(std::uint32_t keycode) {
    xkb_keysym_t const sym = xkb_state_key_get_one_sym(state_, keycode);
    // Feeding changes the compose state, so this may run only once per press. Symbols that the
    // compose state ignores, such as modifier keys, skip the switch and yield their plain text.
    if (compose_ != nullptr && xkb_compose_state_feed(compose_, sym) == XKB_COMPOSE_FEED_ACCEPTED) {
        switch (xkb_compose_state_get_status(compose_)) {
            case XKB_COMPOSE_COMPOSING:
                return {};
            case XKB_COMPOSE_COMPOSED: {
                char buffer[64];
                int const length = xkb_compose_state_get_utf8(compose_, buffer, sizeof buffer);
                xkb_compose_state_reset(compose_);
                return std::string(buffer, std::size_t(std::max(length, 0)));
            }
            case XKB_COMPOSE_CANCELLED:
                xkb_compose_state_reset(compose_);
                return {};
            // No sequence is under way, so the key types its ordinary text below.
            case XKB_COMPOSE_NOTHING:
                break;
        }
    }
    char buffer[64];
    int const length = xkb_state_key_get_utf8(state_, keycode, buffer, sizeof buffer);
    return std::string(buffer, std::size_t(std::max(length, 0)));
}

void Keyboard::describe(KeyStroke& stroke, std::uint32_t keycode) const {
    stroke.key = virtual_key(keycode);
    stroke.modifiers = modifiers();
    stroke.keycode = keycode;
    stroke.keysym = xkb_state_key_get_one_sym(state_, keycode);
    stroke.state = xkb_state_serialize_mods(state_, XKB_STATE_MODS_EFFECTIVE);
}

KeyStroke Keyboard::press(std::uint32_t keycode, Clock::time_point now) {
    prepare();
    KeyStroke stroke;
    // Without a usable keymap the stroke stays empty, with key 0, and no repeat starts.
    if (state_ == nullptr) {
        return stroke;
    }
    describe(stroke, keycode);
    std::string text = typed(keycode);
    if (types_text(stroke.modifiers, text)) {
        stroke.text = std::move(text);
    }
    // The repeat keeps a copy of the stroke with the text and modifiers of this moment. A
    // repeating key replaces the one before it; a key that does not repeat leaves the earlier one
    // running.
    if (rate_ > 0 && xkb_keymap_key_repeats(keymap_, keycode)) {
        repeating_ = Repeat{keycode, stroke, now + delay_};
    }
    return stroke;
}

KeyStroke Keyboard::release(std::uint32_t keycode) {
    prepare();
    // Letting go of another key leaves the repeat of the held one alone.
    if (repeating_ && repeating_->keycode == keycode) {
        repeating_.reset();
    }
    KeyStroke stroke;
    if (state_ != nullptr) {
        describe(stroke, keycode);
    }
    return stroke;
}

void Keyboard::set_repeat(int rate, int delay_ms) {
    rate_ = std::max(rate, 0);
    delay_ = std::chrono::milliseconds(std::max(delay_ms, 0));
    // repeats_due divides by rate_, so no repeat may stay armed once the rate is zero.
    if (rate_ == 0) {
        repeating_.reset();
    }
}

std::optional<Keyboard::Clock::time_point> Keyboard::next_repeat() const {
    if (!repeating_) {
        return std::nullopt;
    }
    return repeating_->next;
}

int Keyboard::repeats_due(Clock::time_point now) {
    if (!repeating_ || now < repeating_->next) {
        return 0;
    }
    // At rate 25 the interval is 40 ms. If next was 600 ms and now is 690 ms, 90 / 40 gives 2,
    // plus the one due at 600 makes 3, and next moves on to 720 ms. Adding whole intervals keeps
    // the rhythm even when the caller comes late.
    auto const interval =
        std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(1)) / rate_;
    auto const due = int((now - repeating_->next) / interval) + 1;
    repeating_->next += interval * due;
    return due;
}

}  // namespace platform::wayland
