/*
 * Holds a counted reference to libatspi's bus connection from construction to destruction, so its
 * state can still be asked after a disconnect; with no connection the answer is false.
 */
#include "platform/a11y/bridge_connection.h"

#include <atspi/atspi.h>

namespace platform::a11y {

BridgeConnection::BridgeConnection() : connection_(atspi_get_a11y_bus()) {
    if (connection_ != nullptr) {
        dbus_connection_ref(connection_);
    }
}

BridgeConnection::~BridgeConnection() {
    if (connection_ != nullptr) {
        dbus_connection_unref(connection_);
    }
}

bool BridgeConnection::connected() const {
    return connection_ != nullptr && dbus_connection_get_is_connected(connection_) != 0;
}

}  // namespace platform::a11y
