/*
 * Finds and runs the handler for a message. Dispatch gets the most derived map through the virtual
 * GetMessageMap, and find walks from there along the base links, so a derived entry wins over a
 * base entry for the same message. The entry's function receives the target and casts it to the
 * handler's class, so a map must belong to the class of its target or to one of its bases.
 */
#include "platform/framework/message_map.h"

#include "platform/framework/cdc.h"
#include "platform/framework/cwnd.h"

bool MessageMapEntry::matches(MessageArgs const& args) const {
    // This marker stands for a range of messages and has to be handled before the equality test,
    // which they would fail.
    if (message == WM_CTLCOLOR) {
        return args.message >= WM_CTLCOLORMSGBOX && args.message <= WM_CTLCOLORSTATIC;
    }
    if (message != args.message) {
        return false;
    }
    if (message != WM_COMMAND) {
        return true;
    }
    // The low word holds the control id and the high word the notification code: wParam 0x00000001
    // is BN_CLICKED (0) from IDOK (1).
    UINT const id = LOWORD(args.wParam);
    return HIWORD(args.wParam) == code && id >= first_id && id <= last_id;
}

MessageMap::MessageMap(MessageMap const* base, std::initializer_list<MessageMapEntry> entries)
    : base_(base), entries_(entries) {}

MessageMapEntry const* MessageMap::find(MessageArgs const& args) const {
    for (MessageMap const* map = this; map != nullptr; map = map->base_) {
        for (MessageMapEntry const& entry : map->entries_) {
            if (entry.matches(args)) {
                return &entry;
            }
        }
    }
    return nullptr;
}

MessageMapEntry MapCtlColorEntry(std::function<HBRUSH(CCmdTarget&, CDC*, CWnd*, UINT)> handler) {
    return {WM_CTLCOLOR, 0, 0, 0,
            [handler = std::move(handler)](CCmdTarget& target, MessageArgs const& args) {
                CDC* const dc = CDC::FromHandle(reinterpret_cast<HDC>(args.wParam));
                CWnd* const wnd = CWnd::FromHandle(reinterpret_cast<HWND>(args.lParam));
                // The messages are numbered in the order of the kinds: WM_CTLCOLORSTATIC, 0x0138 -
                // 0x0132, gives 6.
                UINT const kind = args.message - WM_CTLCOLORMSGBOX;
                return reinterpret_cast<LRESULT>(handler(target, dc, wnd, kind));
            }};
}

MessageMap const* CCmdTarget::GetMessageMap() const {
    static MessageMap const map{nullptr, {}};
    return &map;
}

bool CCmdTarget::Dispatch(MessageArgs const& args, LRESULT& result) {
    MessageMapEntry const* entry = GetMessageMap()->find(args);
    if (entry == nullptr) {
        return false;
    }
    // The handler may end the target's window: nothing of the target is touched afterwards.
    result = entry->invoke(*this, args);
    return true;
}
