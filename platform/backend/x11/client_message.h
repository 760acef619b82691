// The client messages that reach a window: what they ask, decoded apart from any connection so
// that values sent by other clients can be checked alone.
#pragma once

#include <X11/Xlib.h>

#include "platform/backend/x11/x11_atoms.h"

namespace platform::x11 {

enum class ClientMessageKind { other, close_request, ping };

// WM_PROTOCOLS messages of format 32 carry the protocol in their first item; all else is other.
ClientMessageKind client_message_kind(XClientMessageEvent const& message, Atoms const& atoms);

// The answer to a _NET_WM_PING: the same message, its window set to the root, for the root.
XClientMessageEvent ping_reply(XClientMessageEvent const& ping, Window root);

}  // namespace platform::x11
