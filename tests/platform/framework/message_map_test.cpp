// Message maps: the first entry of a class's map or of its bases takes a message; commands match
// their code and id or id range; one entry takes every WM_CTLCOLOR* message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/framework/message_map.h"

namespace {

// Root of the test hierarchy: its map has a null parent, which ends the search. Handlers record
// text in calls, so a test can tell which class took the message.
class Base : public CCmdTarget {
public:
    MessageMap const* GetMessageMap() const override { return &ClassMessageMap(); }
    // Static and separate from the virtual getter so that a derived map can name this one as its
    // parent.
    static MessageMap const& ClassMessageMap() {
        static MessageMap const map{nullptr,
                                    {MapMessage(WM_PAINT, &Base::OnPaint),
                                     MapMessage(WM_QUERYDRAGICON, &Base::OnQueryDragIcon),
                                     MapCommand(BN_CLICKED, 5, &Base::OnFive)}};
        return map;
    }
    std::vector<std::string> calls;

protected:
    void OnPaint() { calls.push_back("base paint"); }
    // The handler's return value has to reach the result argument of Dispatch; the number is only
    // a recognisable handle.
    HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(std::uintptr_t{0x1234}); }
    void OnFive() { calls.push_back("base five"); }
};

class Derived : public Base {
public:
    MessageMap const* GetMessageMap() const override {
        // WM_PAINT stands in both maps to show which wins. WM_QUERYDRAGICON and command 5 are left
        // out here, so they are found only by following the parent pointer.
        static MessageMap const map{&Base::ClassMessageMap(),
                                    {MapMessage(WM_PAINT, &Derived::OnPaintDerived),
                                     MapMessage(WM_SYSCOMMAND, &Derived::OnSysCommand),
                                     MapCommandRange(EN_SETFOCUS, 1000, 1063, &Derived::OnBox),
                                     MapCtlColor(&Derived::OnCtlColor)}};
        return &map;
    }
    std::vector<UINT> ids;
    std::vector<UINT> kinds;
    LPARAM last_lparam = 0;

private:
    void OnPaintDerived() { calls.push_back("derived paint"); }
    void OnSysCommand(UINT id, LPARAM lParam) {
        ids.push_back(id);
        last_lparam = lParam;
    }
    void OnBox(UINT id) { ids.push_back(id); }
    HBRUSH OnCtlColor(CDC*, CWnd*, UINT kind) {
        kinds.push_back(kind);
        // A null brush still counts as handled: the dispatch is expected to return true whatever
        // the handler gives back.
        return nullptr;
    }
};

// Reports only whether some entry took the message; tests that need the handler's value call
// Dispatch themselves.
bool Dispatched(CCmdTarget& target, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    LRESULT result = 0;
    return target.Dispatch({message, wParam, lParam}, result);
}

TEST(MessageMap, TheDerivedEntryComesBeforeTheBaseOne) {
    Derived d;
    EXPECT_TRUE(Dispatched(d, WM_PAINT));
    Base b;
    EXPECT_TRUE(Dispatched(b, WM_PAINT));
    EXPECT_EQ(d.calls, std::vector<std::string>{"derived paint"});
    EXPECT_EQ(b.calls, std::vector<std::string>{"base paint"});
}

TEST(MessageMap, WhatTheDerivedMapLacksGoesToTheBase) {
    Derived d;
    // The id sits in the low word and the code in the high word, as Win32 packs WM_COMMAND.
    EXPECT_TRUE(Dispatched(d, WM_COMMAND, MAKEWPARAM(5, BN_CLICKED)));
    EXPECT_EQ(d.calls, std::vector<std::string>{"base five"});
    LRESULT result = 0;
    EXPECT_TRUE(d.Dispatch({WM_QUERYDRAGICON, 0, 0}, result));
    EXPECT_EQ(result, 0x1234);
}

TEST(MessageMap, CommandsMatchCodeAndIds) {
    struct Case {
        WORD id;
        WORD code;
        bool taken;
    };
    // The range is inclusive: 1000 and 1063 are taken, 999 and 1064 are not. A matching id with
    // the wrong code is refused too, as with 5 and EN_SETFOCUS.
    for (Case const c :
         {Case{1000, EN_SETFOCUS, true}, Case{1031, EN_SETFOCUS, true},
          Case{1063, EN_SETFOCUS, true}, Case{999, EN_SETFOCUS, false},
          Case{1064, EN_SETFOCUS, false}, Case{1000, EN_KILLFOCUS, false},
          Case{5, EN_SETFOCUS, false}, Case{5, BN_CLICKED, true}, Case{6, BN_CLICKED, false}}) {
        // A new target for each case keeps ids free of entries from earlier ones.
        Derived d;
        EXPECT_EQ(Dispatched(d, WM_COMMAND, MAKEWPARAM(c.id, c.code)), c.taken)
            << "id " << c.id << " code " << c.code;
        // Command 5 goes to OnFive, which takes no id and leaves ids empty, so only range hits are
        // checked.
        if (c.taken && c.code == EN_SETFOCUS) {
            EXPECT_EQ(d.ids, std::vector<UINT>{c.id}) << "the range passes the id";
        }
    }
}

TEST(MessageMap, SystemCommandsPassTheirArguments) {
    Derived d;
    EXPECT_TRUE(Dispatched(d, WM_SYSCOMMAND, 0x0010, 77));
    EXPECT_EQ(d.ids, std::vector<UINT>{0x0010});
    EXPECT_EQ(d.last_lparam, 77);
}

TEST(MessageMap, OneEntryTakesEveryColourRequest) {
    Derived d;
    // The seven messages are consecutive and in the same order as the CTLCOLOR constants, so the
    // kind is the distance from WM_CTLCOLORMSGBOX: 0 for the first, 6 for WM_CTLCOLORSTATIC.
    for (UINT message = WM_CTLCOLORMSGBOX; message <= WM_CTLCOLORSTATIC; ++message) {
        EXPECT_TRUE(Dispatched(d, message));
    }
    EXPECT_EQ(d.kinds,
              (std::vector<UINT>{CTLCOLOR_MSGBOX, CTLCOLOR_EDIT, CTLCOLOR_LISTBOX, CTLCOLOR_BTN,
                                 CTLCOLOR_DLG, CTLCOLOR_SCROLLBAR, CTLCOLOR_STATIC}));
    EXPECT_FALSE(Dispatched(d, WM_CTLCOLORSTATIC + 1));
}

TEST(MessageMap, NoEntryNoDispatch) {
    Derived d;
    EXPECT_FALSE(Dispatched(d, WM_CLOSE));
    // A bare CCmdTarget shows that a search with no handler at all ends in false.
    CCmdTarget plain;
    EXPECT_FALSE(Dispatched(plain, WM_PAINT));
    EXPECT_TRUE(d.calls.empty());
}

}  // namespace
