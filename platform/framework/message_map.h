// Message maps: tables that bind window messages and control notifications to member handlers.
// A class's map names its base class's map; a message that no entry of the chain takes goes to
// the window's default processing.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/constants.h"
#include "platform/types.h"

class CCmdTarget;
class CDC;
class CWnd;

// Stands for every WM_CTLCOLOR* message in a map entry (MapCtlColor).
inline constexpr UINT WM_CTLCOLOR = 0x0019;

// The message being dispatched.
struct MessageArgs {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

struct MessageMapEntry {
    UINT message = 0;  // WM_COMMAND entries also match `code` and the id range
    WORD code = 0;
    UINT first_id = 0;
    UINT last_id = 0;
    std::function<LRESULT(CCmdTarget&, MessageArgs const&)> invoke;

    bool matches(MessageArgs const& args) const;
};

class MessageMap {
public:
    MessageMap(MessageMap const* base, std::initializer_list<MessageMapEntry> entries);
    // The first entry of this map or of its bases that takes the message, or nullptr.
    MessageMapEntry const* find(MessageArgs const& args) const;

private:
    MessageMap const* base_;
    std::vector<MessageMapEntry> entries_;
};

// WM_PAINT and other messages with no arguments.
template <class T>
MessageMapEntry MapMessage(UINT message, void (T::*handler)()) {
    return {message, 0, 0, 0, [handler](CCmdTarget& target, MessageArgs const&) -> LRESULT {
                (static_cast<T&>(target).*handler)();
                return 0;
            }};
}

// WM_SYSCOMMAND: the command id and the lParam.
template <class T>
MessageMapEntry MapMessage(UINT message, void (T::*handler)(UINT, LPARAM)) {
    return {message, 0, 0, 0, [handler](CCmdTarget& target, MessageArgs const& args) -> LRESULT {
                (static_cast<T&>(target).*handler)(UINT(args.wParam), args.lParam);
                return 0;
            }};
}

// WM_QUERYDRAGICON: the handler's icon is the result.
template <class T>
MessageMapEntry MapMessage(UINT message, HCURSOR (T::*handler)()) {
    return {message, 0, 0, 0, [handler](CCmdTarget& target, MessageArgs const&) -> LRESULT {
                return reinterpret_cast<LRESULT>((static_cast<T&>(target).*handler)());
            }};
}

// Every WM_CTLCOLOR... message: the context, the control and the kind of control (CTLCOLOR_*).
MessageMapEntry MapCtlColorEntry(std::function<HBRUSH(CCmdTarget&, CDC*, CWnd*, UINT)> handler);
template <class T>
MessageMapEntry MapCtlColor(HBRUSH (T::*handler)(CDC*, CWnd*, UINT)) {
    return MapCtlColorEntry([handler](CCmdTarget& target, CDC* dc, CWnd* wnd, UINT kind) {
        return (static_cast<T&>(target).*handler)(dc, wnd, kind);
    });
}

// WM_COMMAND with that notification code from the control with that id.
template <class T>
MessageMapEntry MapCommand(WORD code, UINT id, void (T::*handler)()) {
    return {WM_COMMAND, code, id, id, [handler](CCmdTarget& target, MessageArgs const&) -> LRESULT {
                (static_cast<T&>(target).*handler)();
                return 0;
            }};
}

// WM_COMMAND with that notification code from any control in [first, last]; the id is passed.
template <class T>
MessageMapEntry MapCommandRange(WORD code, UINT first, UINT last, void (T::*handler)(UINT)) {
    return {WM_COMMAND, code, first, last,
            [handler](CCmdTarget& target, MessageArgs const& args) -> LRESULT {
                (static_cast<T&>(target).*handler)(LOWORD(args.wParam));
                return 0;
            }};
}

// Something that has a message map.
class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(CCmdTarget const&) = delete;
    CCmdTarget& operator=(CCmdTarget const&) = delete;
    virtual ~CCmdTarget() = default;

    virtual MessageMap const* GetMessageMap() const;
    // Runs the handler of this target's map for the message; false when no entry takes it.
    bool Dispatch(MessageArgs const& args, LRESULT& result);
};
