/*
 * Sorts client messages by type, format and first item, and builds the answer to a ping.
 */
#include "platform/backend/x11/client_message.h"

namespace platform::x11 {

ClientMessageKind client_message_kind(XClientMessageEvent const& message, Atoms const& atoms) {
    if (message.message_type != atoms.wm_protocols || message.format != 32) {
        return ClientMessageKind::other;
    }
    Atom const protocol = Atom(message.data.l[0]);
    if (protocol == atoms.wm_delete_window) {
        return ClientMessageKind::close_request;
    }
    return protocol == atoms.net_wm_ping ? ClientMessageKind::ping : ClientMessageKind::other;
}

XClientMessageEvent ping_reply(XClientMessageEvent const& ping, Window root) {
    // The copy keeps the data items as they came, since the window manager matches the answer to
    // its ping by them.
    XClientMessageEvent reply = ping;
    reply.window = root;
    return reply;
}

}  // namespace platform::x11
