// ATK's key-event listeners (the bridge registers one, through which AT-SPI device listeners such
// as a screen reader's see the keys), fed with every key the display reports before the layer
// handles it. A key that a listener consumes is the listener's: the layer never sees it. Once the
// connection the listeners forward keys over is gone (the accessibility bus ended), no key is
// offered to them again: the bridge's key path does not survive a lost bus.
#pragma once

#include "platform/a11y/atk_headers.h"

#include <functional>
#include <vector>

#include "platform/backend/key_watcher.h"

namespace platform::a11y {

class KeyListeners final : public KeyWatcher {
public:
    guint add(AtkKeySnoopFunc listener, gpointer data);
    void remove(guint id);
    // Asked before each key is offered: false once the listeners' connection is gone.
    void offer_while(std::function<bool()> connected) { connected_ = std::move(connected); }

    bool key(DisplayKey const& key) override;
    bool listening() const { return !listeners_.empty(); }

private:
    struct Listener {
        guint id;
        AtkKeySnoopFunc function;
        gpointer data;
    };
    std::vector<Listener> listeners_;
    guint next_id_ = 1;
    std::function<bool()> connected_;
};

// The event as GTK gives it to the listeners: a key that types nothing visible is named by its
// symbol ("Tab", "KP_Enter").
AtkKeyEventStruct atk_key_event(DisplayKey const& key, std::string& string);

}  // namespace platform::a11y
