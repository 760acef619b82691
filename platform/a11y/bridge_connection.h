// The bridge's connection to the accessibility bus (libatspi's, which the bridge joined with):
// whether it still stands. When the bus ends, the connection stays disconnected for good.
#pragma once

#include "platform/a11y/atk_headers.h"

#include <dbus/dbus.h>

namespace platform::a11y {

class BridgeConnection {
public:
    // The connection the bridge joined with; call after the bridge has started.
    BridgeConnection();
    ~BridgeConnection();
    BridgeConnection(BridgeConnection const&) = delete;
    BridgeConnection& operator=(BridgeConnection const&) = delete;

    bool connected() const;

private:
    DBusConnection* connection_;  // a reference of our own, so the pointer stays valid
};

}  // namespace platform::a11y
