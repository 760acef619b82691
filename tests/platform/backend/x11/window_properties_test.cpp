// What the backend tells the window manager about its windows.
#include "tests/platform/backend/x11/backend_fixture.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>

namespace x11_test {
namespace {

using WindowPropertiesTest = BackendTest;

platform::SurfaceCreateParams titled(char const* title) {
    platform::SurfaceCreateParams params;
    params.title = title;
    return params;
}

platform::SurfaceCreateParams fixed(bool fixed_size) {
    platform::SurfaceCreateParams params;
    params.fixed_size = fixed_size;
    return params;
}

// Passing kNoSurface as the owner gives an unowned window, which lets one table of cases cover
// both kinds.
platform::SurfaceCreateParams owned_by(platform::SurfaceId owner, bool modal) {
    platform::SurfaceCreateParams params;
    params.owner = owner;
    params.modal = modal;
    return params;
}

// A list of atoms is a set in which order means nothing, so the tests ask for membership and
// tolerate further entries.
bool contains(std::vector<Atom> const& atoms, Atom atom) {
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

TEST_F(WindowPropertiesTest, TitleIsSetInBothEncodingsAndCanChange) {
    platform::SurfaceId const id = create(titled("Réglages"));
    Window const w = window(id);
    sync();
    // The é takes two bytes in UTF-8 and the single byte E9 in Latin-1, so the two properties
    // differ in length as well as in type. The plain literals rely on this source being read as
    // UTF-8.
    EXPECT_EQ(peer.text(w, "_NET_WM_NAME", "UTF8_STRING"), "Réglages");
    EXPECT_EQ(peer.text(w, "WM_NAME", "STRING"), "R\xE9glages");  // Latin-1, as ICCCM wants
    EXPECT_EQ(peer.text(w, "_NET_WM_ICON_NAME", "UTF8_STRING"), "Réglages");

    backend->set_title(id, "Sautelon");
    // A new title goes out as requests on the backend's own connection; the sync makes sure that
    // the server has them before the peer reads over another.
    sync();
    EXPECT_EQ(peer.text(w, "_NET_WM_NAME", "UTF8_STRING"), "Sautelon");
    EXPECT_EQ(peer.text(w, "WM_NAME", "STRING"), "Sautelon");
}

TEST_F(WindowPropertiesTest, ClassProcessAndMachineIdentifyTheProgram) {
    Window const w = window(create());
    sync();
    XClassHint hint{};
    // XGetClassHint allocates both strings and leaves them to the caller. The assertion stops the
    // test on failure, before the strings are compared or freed.
    ASSERT_TRUE(XGetClassHint(peer.display(), w, &hint));
    EXPECT_STREQ(hint.res_name, "backend-test");
    EXPECT_STREQ(hint.res_class, "Backend-test");
    XFree(hint.res_name);
    XFree(hint.res_class);

    // A process number means something only together with its machine, so a window manager needs
    // both properties to find the process.
    EXPECT_EQ(peer.items(w, "_NET_WM_PID", XA_CARDINAL),
              std::vector<unsigned long>{static_cast<unsigned long>(getpid())});
    // The last byte is kept out of the call and stays zero, so the name is terminated even if it
    // was cut short.
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(peer.text(w, "WM_CLIENT_MACHINE", "STRING"), host);
}

TEST_F(WindowPropertiesTest, ProtocolsAreCloseRequestAndPing) {
    Window const w = window(create());
    sync();
    std::vector<Atom> const protocols = peer.atoms(w, "WM_PROTOCOLS");
    EXPECT_TRUE(contains(protocols, peer.atom("WM_DELETE_WINDOW")));
    EXPECT_TRUE(contains(protocols, peer.atom("_NET_WM_PING")));
}

TEST_F(WindowPropertiesTest, SizeIsFixedOnlyWhenAsked) {
    struct Case {
        bool fixed;
        long flags;
    };
    for (Case const c : {Case{true, PMinSize | PMaxSize}, Case{false, 0}}) {
        Window const w = window(create(fixed(c.fixed)));
        sync();
        std::optional<XSizeHints> const hints = peer.size_hints(w);
        ASSERT_TRUE(hints);
        // The mask leaves other hints, such as a position, out of the comparison. With a free size
        // neither of the two bits may be set.
        EXPECT_EQ(hints->flags & (PMinSize | PMaxSize), c.flags) << "fixed " << c.fixed;
        if (c.fixed) {
            EXPECT_EQ(hints->min_width, kWidth);
            EXPECT_EQ(hints->max_width, kWidth);
            EXPECT_EQ(hints->min_height, kHeight);
            EXPECT_EQ(hints->max_height, kHeight);
        }
        // The window has the same real size in both cases; what differs is whether the hints
        // forbid changing it.
        XWindowAttributes attributes{};
        XGetWindowAttributes(peer.display(), w, &attributes);
        EXPECT_EQ(attributes.width, kWidth);
        EXPECT_EQ(attributes.height, kHeight);
    }
}

TEST_F(WindowPropertiesTest, OwnedModalWindowIsATransientModalDialog) {
    platform::SurfaceId const owner = create();
    Window const dialog = window(create(owned_by(owner, true)));
    // This window has the same owner but is not modal, which shows that the modal state comes from
    // the flag and not from having an owner.
    Window const plain = window(create(owned_by(owner, false)));
    sync();
    EXPECT_EQ(peer.transient_for(dialog), window(owner));
    EXPECT_TRUE(contains(peer.atoms(dialog, "_NET_WM_STATE"), peer.atom("_NET_WM_STATE_MODAL")));
    EXPECT_EQ(peer.atoms(dialog, "_NET_WM_WINDOW_TYPE"),
              std::vector<Atom>{peer.atom("_NET_WM_WINDOW_TYPE_DIALOG")});
    EXPECT_FALSE(contains(peer.atoms(plain, "_NET_WM_STATE"), peer.atom("_NET_WM_STATE_MODAL")));
    EXPECT_EQ(peer.transient_for(window(owner)), Window(None));
    EXPECT_EQ(peer.atoms(window(owner), "_NET_WM_WINDOW_TYPE"),
              std::vector<Atom>{peer.atom("_NET_WM_WINDOW_TYPE_NORMAL")});
}

// An owned window has no task bar or pager entry of its own, and its size hints give the position
// of its client area (static gravity), so that a frame does not push it off its owner's centre.
TEST_F(WindowPropertiesTest, OwnedWindowStaysOffTheTaskBarAndIsPlacedByItsClientArea) {
    platform::SurfaceId const owner = create();
    struct Case {
        char const* name;
        platform::SurfaceId owner;
        bool modal;
        bool owned;
    };
    for (Case const c : {Case{"owned", owner, false, true}, Case{"modal", owner, true, true},
                         Case{"unowned", platform::kNoSurface, false, false}}) {
        Window const w = window(create(owned_by(c.owner, c.modal)));
        sync();
        std::vector<Atom> const states = peer.atoms(w, "_NET_WM_STATE");
        EXPECT_EQ(contains(states, peer.atom("_NET_WM_STATE_SKIP_TASKBAR")), c.owned) << c.name;
        EXPECT_EQ(contains(states, peer.atom("_NET_WM_STATE_SKIP_PAGER")), c.owned) << c.name;
        std::optional<XSizeHints> const hints = peer.size_hints(w);
        ASSERT_TRUE(hints) << c.name;
        EXPECT_EQ((hints->flags & PWinGravity) != 0, c.owned) << c.name;
        // The gravity field has a meaning only when its flag is set, so it is read for the owned
        // cases alone.
        if (c.owned) {
            EXPECT_EQ(hints->win_gravity, StaticGravity) << c.name;
        }
    }
}

// For window managers that read only _MOTIF_WM_HINTS: a fixed-size window is neither resized nor
// maximised; an owned one is not minimised either; a window of free size says nothing there.
TEST_F(WindowPropertiesTest, MotifHintsOfferNoResizeOrMaximiseOnAFixedSize) {
    // The property holds five numbers: flags, functions, decorations, input mode and status.
    // kGiven marks the second and third as valid. Resize (2) and maximise (16) are absent from the
    // functions, so a fixed window expects 4 | 8 | 32 = 44 and an owned one 4 | 32 = 36. The
    // decorations likewise lack the resize handles (4) and the maximise button (64).
    constexpr unsigned long kGiven = 1 | 2;  // functions, decorations
    constexpr unsigned long kMove = 4;
    constexpr unsigned long kMinimise = 8;
    constexpr unsigned long kClose = 32;
    constexpr unsigned long kBorderTitleMenu = 2 | 8 | 16;
    constexpr unsigned long kMinimiseButton = 32;
    platform::SurfaceId const owner = create();
    // No fixed size is set here, yet the case expects neither resizing nor maximising, as for the
    // fixed one, and no minimising besides.
    platform::SurfaceCreateParams owned = owned_by(owner, true);
    struct Case {
        char const* name;
        platform::SurfaceCreateParams params;
        std::vector<unsigned long> hints;
    };
    Case const cases[] = {
        {"fixed",
         fixed(true),
         {kGiven, kMove | kMinimise | kClose, kBorderTitleMenu | kMinimiseButton, 0, 0}},
        {"owned", owned, {kGiven, kMove | kClose, kBorderTitleMenu, 0, 0}},
        {"free size", fixed(false), {}},
    };
    for (Case const& c : cases) {
        Window const w = window(create(c.params));
        sync();
        EXPECT_EQ(peer.items(w, "_MOTIF_WM_HINTS", peer.atom("_MOTIF_WM_HINTS")), c.hints)
            << c.name;
    }
}

TEST_F(WindowPropertiesTest, IconsBecomeNetWmIconAndCanBeRemoved) {
    platform::SurfaceId const id = create();
    // The colour is premultiplied: alpha 0x80 with red 0x80 is full red at half opacity. The
    // property wants straight alpha, so red becomes 0x80 * 255 / 0x80 = 0xFF and the pixel
    // 0x80FF0000. The small icon is opaque, so its pixels stay as they are.
    platform::IconPixels const big{32, 32,
                                   std::vector<std::uint32_t>(std::size_t{32} * 32, 0x80800000)};
    platform::IconPixels const small{16, 16,
                                     std::vector<std::uint32_t>(std::size_t{16} * 16, 0xFF00FF00)};
    backend->set_icons(id, big, small);
    sync();
    std::vector<unsigned long> const icon = peer.items(window(id), "_NET_WM_ICON", XA_CARDINAL);
    // Each icon is its width, its height and then its pixels, one after the other: 2 + 1024 + 2 +
    // 256 = 1284 items. The small icon thus starts at item 1026 and its pixels at item 1028.
    ASSERT_EQ(icon.size(), 2 + 32 * 32 + 2 + 16 * 16u);
    EXPECT_EQ(icon[0], 32u);
    EXPECT_EQ(icon[1], 32u);
    EXPECT_EQ(icon[2], 0x80FF0000u);  // straight alpha
    EXPECT_EQ(icon[2 + 32 * 32], 16u);
    EXPECT_EQ(icon[2 + 32 * 32 + 2], 0xFF00FF00u);

    // Two empty icons take the property away, which the peer reads as an empty list.
    backend->set_icons(id, {}, {});
    sync();
    EXPECT_TRUE(peer.items(window(id), "_NET_WM_ICON", XA_CARDINAL).empty());
}

}  // namespace
}  // namespace x11_test
