// ATK's key-event listeners (the bridge registers one, through which AT-SPI device listeners such
// as a screen reader's see the keys), fed with every key the display reports before the layer
// handles it. A key that a listener consumes is the listener's: the layer never sees it.
#pragma once

#include "platform/a11y/atk_headers.h"

#include <vector>

#include "platform/backend/key_watcher.h"

namespace platform::a11y {

class KeyListeners final : public KeyWatcher {
public:
    guint add(AtkKeySnoopFunc listener, gpointer data);
    void remove(guint id);

    bool key(DisplayKey const& key) override;

private:
    struct Listener {
        guint id;
        AtkKeySnoopFunc function;
        gpointer data;
    };
    std::vector<Listener> listeners_;
    guint next_id_ = 1;
};

// The event as GTK gives it to the listeners: a key that types nothing visible is named by its
// symbol ("Tab", "KP_Enter").
AtkKeyEventStruct atk_key_event(DisplayKey const& key, std::string& string);

}  // namespace platform::a11y
