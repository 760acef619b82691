// The window layer on the session's accessibility bus: its windows become accessible objects
// that assistive technology (a screen reader) reads and drives through ATK and the AT-SPI bridge,
// and GLib's main context, which carries the bus, is served by the layer's own poll.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/a11y/accessible_tree.h"
#include "platform/a11y/bridge_connection.h"
#include "platform/a11y/glib_poll_source.h"
#include "platform/a11y/key_listeners.h"
#include "platform/a11y/note_keys.h"
#include "platform/backend/backend.h"

namespace platform::a11y {

class Accessibility {
public:
    // Joins the accessibility bus under the application's name, with an object for every window
    // that exists already. Null, having changed nothing and printed nothing, when the bus does not
    // answer. (Whether there is a bus to try is the loader's question: see
    // accessibility_module.h.)
    static std::unique_ptr<Accessibility> start(Backend& backend, std::string application_name);
    ~Accessibility();
    Accessibility(Accessibility const&) = delete;
    Accessibility& operator=(Accessibility const&) = delete;

    AccessibleTree& tree() { return tree_; }

private:
    Accessibility(Backend& backend, std::string application_name);

    Backend& backend_;
    GLibPollSource source_;
    AccessibleTree tree_;
    KeyListeners keys_;
    NoteKeys note_keys_{tree_, keys_};
    std::optional<BridgeConnection> bridge_;  // once the bridge has joined the bus
};

// ATK's global entry points answer for this tree and these key listeners from now on (the
// tree's root is the application); null: for none.
void serve_atk_for(AccessibleTree* tree, KeyListeners* keys);

}  // namespace platform::a11y
