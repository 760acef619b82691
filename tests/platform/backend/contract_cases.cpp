/*
 * Builds a table of calls on a platform Backend, each marked as one that must be refused or one
 * that must be taken, and runs them one at a time against a live surface. The table crosses the
 * surface operations with unusable ids, then adds cases for backing stores, popups, icons and
 * presented areas. check expects a std::logic_error naming the operation where a case breaks the
 * contract, and no exception otherwise. After either it uses the live surface again, since that
 * surface is shared and must survive. Cases make their own stores and destroy the surfaces they
 * create.
 */
#include "tests/platform/backend/contract_cases.h"

#include <cairo.h>

#include <cmath>
#include <stdexcept>

namespace backend_contract {
namespace {

using platform::Backend;
using platform::IconPixels;
using platform::SurfaceCreateParams;
using platform::SurfaceId;

// A backing store that lives as long as the call that needs it.
class Store {
public:
    // The size is in device pixels; the logical size is that divided by the scale, so 12 pixels at
    // 1.5 make 8.
    Store(cairo_format_t format, int width, int height, double scale = 1)
        : surface_(cairo_image_surface_create(format, width, height)) {
        cairo_surface_set_device_scale(surface_, scale, scale);
    }
    ~Store() { cairo_surface_destroy(surface_); }
    // The destructor drops the one reference held, so a copy would drop it twice.
    Store(Store const&) = delete;
    Store& operator=(Store const&) = delete;

    cairo_surface_t* get() const { return surface_; }

private:
    cairo_surface_t* surface_;
};

SurfaceCreateParams params_over(cairo_surface_t* backing, int width, int height,
                                SurfaceId owner = platform::kNoSurface) {
    SurfaceCreateParams params;
    params.width = width;
    params.height = height;
    params.title = "contract";
    // Only the pointer is passed on: the caller's Store must outlast the surface created from
    // these parameters.
    params.backing = backing;
    params.owner = owner;
    return params;
}

using SurfaceCall = std::function<void(Backend&, SurfaceId)>;

// Ids that no call may be given, each handed to `call`.
struct BadId {
    char const* name;
    // A plain function pointer, so the lambdas in the table cannot capture; what they need comes
    // in through the arguments.
    void (*use)(Backend& backend, SurfaceCall const& call);
    bool no_surface;  // kNoSurface, which an owner may be
};

BadId const kBadIds[] = {
    {"NoSurface",
     [](Backend& backend, SurfaceCall const& call) { call(backend, platform::kNoSurface); }, true},
    {"DestroyedSurface",
     [](Backend& backend, SurfaceCall const& call) {
         // The store is still alive when the call is made, so the destroyed id is the only thing
         // wrong with it.
         Store const store(CAIRO_FORMAT_ARGB32, 8, 8);
         SurfaceId const id = backend.create(params_over(store.get(), 8, 8));
         backend.destroy(id);
         call(backend, id);
     },
     false},
    {"UnissuedSurface", [](Backend& backend, SurfaceCall const& call) { call(backend, 4000); },
     false},
};

// Creates a surface over `store` and destroys it again, so that no surface outlives its store
// even when a backend takes what it should refuse.
void create_and_destroy(Backend& backend, cairo_surface_t* store, int width, int height,
                        SurfaceId owner = platform::kNoSurface) {
    // When create throws, destroy is not reached, and there is nothing to destroy.
    backend.destroy(backend.create(params_over(store, width, height, owner)));
}

struct SurfaceOperation {
    char const* name;
    // The backend's own name for the call, which check looks for in the error message.
    char const* operation;
    SurfaceCall call;
    bool takes_no_surface = false;  // kNoSurface is allowed
};

std::vector<SurfaceOperation> surface_operations() {
    // The other arguments are harmless ones, such as a small rectangle or empty icons, so that a
    // refusal can be put down to the id.
    return {
        {"Destroy", "destroy", [](Backend& b, SurfaceId id) { b.destroy(id); }},
        {"Show", "show", [](Backend& b, SurfaceId id) { b.show(id, true); }},
        {"Present", "present",
         [](Backend& b, SurfaceId id) {
             b.present(id, {0, 0, 4, 4});
         }},
        {"SetTitle", "set_title", [](Backend& b, SurfaceId id) { b.set_title(id, "t"); }},
        {"SetIcons", "set_icons", [](Backend& b, SurfaceId id) { b.set_icons(id, {}, {}); }},
        {"Minimise", "minimise", [](Backend& b, SurfaceId id) { b.minimise(id); }},
        {"Restore", "restore", [](Backend& b, SurfaceId id) { b.restore(id); }},
        {"Activate", "activate", [](Backend& b, SurfaceId id) { b.activate(id); }},
        {"ScreenOrigin", "screen_origin", [](Backend& b, SurfaceId id) { b.screen_origin(id); }},
        {"SetPointerShape", "set_pointer_shape",
         [](Backend& b, SurfaceId id) { b.set_pointer_shape(id, platform::PointerShape::text); }},
        {"QueueInput", "queue_input",
         [](Backend& b, SurfaceId id) {
             platform::Event event;
             // Here the id travels inside the event and is not an argument of its own.
             event.surface = id;
             b.queue_input(event);
         }},
        {"ReplaceBacking", "replace_backing",
         [](Backend& b, SurfaceId id) {
             Store const store(CAIRO_FORMAT_ARGB32, 8, 8);
             b.replace_backing(id, store.get());
         }},
        {"CreateOwnedBy", "create",
         [](Backend& b, SurfaceId id) {
             // The id under test is the owner of a new surface. kNoSurface is a valid owner, which
             // the flag below records.
             Store const store(CAIRO_FORMAT_ARGB32, 8, 8);
             create_and_destroy(b, store.get(), 8, 8, id);
         },
         true},
    };
}

// A create over a store of that format and size, for a surface of 8 x 8.
Case create_over(std::string name, bool breaks, cairo_format_t format, int width, int height) {
    // The lambda copies its values because the case outlives this call; the store itself is made
    // only when the case runs.
    return {std::move(name), "create", breaks, [=](Subject const& s) {
                Store const store(format, width, height);
                create_and_destroy(s.backend, store.get(), 8, 8);
            }};
}

// A create of an 8 x 8 surface over a store of that many device pixels at that device scale.
Case create_scaled(std::string name, bool breaks, int device_side, double scale) {
    // 8 pixels at scale 2 cover only 4 logical units and are too small, while 40 at scale 5 cover
    // exactly 8, which leaves the scale as the one thing to refuse.
    return {std::move(name), "create", breaks, [=](Subject const& s) {
                Store const store(CAIRO_FORMAT_ARGB32, device_side, device_side, scale);
                create_and_destroy(s.backend, store.get(), 8, 8);
            }};
}

// A popup of 8 x 8 at `position` in its owner, the live surface unless it has none.
Case create_popup(std::string name, bool breaks, bool owned, POINT position) {
    return {std::move(name), "create", breaks, [=](Subject const& s) {
                Store const store(CAIRO_FORMAT_ARGB32, 8, 8);
                SurfaceCreateParams params =
                    params_over(store.get(), 8, 8, owned ? s.live : platform::kNoSurface);
                params.kind = platform::SurfaceKind::popup;
                params.position = position;
                // The popup is destroyed inside the call, before its store goes out of scope.
                s.backend.destroy(s.backend.create(params));
            }};
}

// A new backing store for the live surface at `scale`, `narrower` device pixels narrower than
// its size there. No case replaces it for good: the X11 backend refuses every replacement.
Case replacing(std::string name, double scale, int narrower) {
    return {std::move(name), "replace_backing", true, [=](Subject const& s) {
                // Sizes round up to whole pixels. For a live surface 100 wide, scale 2 and
                // narrower 1 give 199 pixels where 200 are needed; with narrower 0 the size fits
                // and only the scale is wrong.
                Store const store(CAIRO_FORMAT_ARGB32, int(std::ceil(s.width * scale)) - narrower,
                                  int(std::ceil(s.height * scale)), scale);
                s.backend.replace_backing(s.live, store.get());
            }};
}

// The side and the number of pixels are given separately so that they can disagree: icon(32, 10)
// claims 1024 pixels and carries 10.
IconPixels icon(int side, std::size_t pixels) {
    return {side, side, std::vector<std::uint32_t>(pixels, 0xFF00FF00)};
}

Case presenting(std::string name, RECT rect) {
    return {std::move(name), "present", false,
            [rect](Subject const& s) { s.backend.present(s.live, rect); }};
}

std::vector<Case> make_cases() {
    std::vector<Case> all;
    for (SurfaceOperation const& op : surface_operations()) {
        for (BadId const& bad : kBadIds) {
            // An operation that allows kNoSurface would not break the contract with it, so that
            // pair is left out.
            if (bad.no_surface && op.takes_no_surface) {
                continue;
            }
            // Names join both parts, as in "ShowOnDestroyedSurface". The callables are copied into
            // the case because the list of operations is gone after the loop.
            all.push_back(
                {std::string(op.name) + "On" + bad.name, op.operation, true,
                 [call = op.call, use = bad.use](Subject const& s) { use(s.backend, call); }});
        }
    }
    all.push_back({"CreateWithoutBackingStore", "create", true,
                   [](Subject const& s) { create_and_destroy(s.backend, nullptr, 8, 8); }});
    all.push_back(create_over("CreateOverAlphaOnlyStore", true, CAIRO_FORMAT_A8, 8, 8));
    // The store must match the surface exactly: 7 pixels for 8 is refused, and so is the spare row
    // of the next case.
    all.push_back(create_over("CreateOverNarrowerStore", true, CAIRO_FORMAT_ARGB32, 7, 8));
    all.push_back(create_over("CreateOverTallerStore", true, CAIRO_FORMAT_RGB24, 8, 9));
    all.push_back(create_scaled("CreateOverScaledStoreOfTheLogicalSize", true, 8, 2));
    all.push_back(create_scaled("CreateAtAScaleAboveFour", true, 40, 5));
    all.push_back(create_popup("CreatePopupWithoutOwner", true, false, {0, 0}));
    all.push_back({"ReplaceBackingWithoutStore", "replace_backing", true,
                   [](Subject const& s) { s.backend.replace_backing(s.live, nullptr); }});
    all.push_back(replacing("ReplaceBackingOverNarrowerStore", 2, 1));
    all.push_back(replacing("ReplaceBackingAtAScaleAboveFour", 5, 0));
    all.push_back({"SetIconsWithTooFewPixels", "set_icons", true,
                   [](Subject const& s) { s.backend.set_icons(s.live, icon(32, 10), {}); }});
    all.push_back({"SetIconsWithTooManyPixels", "set_icons", true, [](Subject const& s) {
                       s.backend.set_icons(s.live, {}, icon(16, 16 * 16 + 1));
                   }});

    // Allowed at the edges.
    all.push_back(create_over("CreateOverOpaqueStore", false, CAIRO_FORMAT_RGB24, 8, 8));
    // 12 pixels at 1.5 are exactly the 8 logical units asked for, so a fractional scale is
    // allowed.
    all.push_back(create_scaled("CreateOverStoreAtOneAndAHalf", false, 12, 1.5));
    all.push_back(create_popup("CreatePopupBeyondTheScreen", false, true, {5000, -5000}));
    // A side of zero means no icon, so the five pixels that come with it must not count as a
    // mismatch.
    all.push_back({"SetIconsEmpty", "set_icons", false,
                   [](Subject const& s) { s.backend.set_icons(s.live, icon(0, 5), {}); }});
    all.push_back({"PresentBeyondTheEdges", "present", false, [](Subject const& s) {
                       s.backend.present(s.live, {-10, -10, s.width + 10, s.height + 10});
                   }});
    all.push_back(presenting("PresentOutside", {200, 200, 300, 300}));
    // This rectangle has no width, and the next has its right and bottom before its left and top;
    // both must be accepted.
    all.push_back(presenting("PresentEmpty", {3, 3, 3, 9}));
    all.push_back(presenting("PresentInverted", {6, 6, 2, 2}));
    return all;
}

}  // namespace

std::vector<Case> const& cases() {
    // Built at the first call, so it is ready even for a caller that runs during static
    // initialisation, and the reference stays valid from then on.
    static std::vector<Case> const all = make_cases();
    return all;
}

std::string case_name(::testing::TestParamInfo<Case> const& info) {
    return info.param.name;
}

void PrintTo(Case const& c, std::ostream* out) {
    *out << c.name;
}

void check(Case const& c, Subject const& subject, std::string_view backend_name,
           std::function<std::size_t()> const& surface_count) {
    // Counted before the call, so that a refused create which still left a surface behind shows up
    // below.
    std::size_t const before = surface_count();
    if (c.breaks) {
        try {
            c.call(subject);
            ADD_FAILURE() << c.name << " was taken";
        } catch (std::logic_error const& error) {
            std::string const prefix = std::string(backend_name) + "::" + c.operation + ": ";
            // For a backend named "B" and the operation "create" the message must begin with
            // "B::create: "; the rest is free.
            EXPECT_EQ(std::string(error.what()).substr(0, prefix.size()), prefix) << error.what();
        }
        EXPECT_EQ(surface_count(), before) << "surfaces after " << c.name;
    } else {
        EXPECT_NO_THROW(c.call(subject));
    }
    // Whatever the case did, the live surface must still take a title and a present of its whole
    // area.
    EXPECT_NO_THROW(subject.backend.set_title(subject.live, "still alive"));
    EXPECT_NO_THROW(subject.backend.present(subject.live, {0, 0, subject.width, subject.height}));
}

}  // namespace backend_contract
