/*
 * Gives the X11 tests a backend on the shared test display and a second connection, the peer, that
 * sees its windows from outside. Surfaces are created over image stores filled with a known
 * pattern, which the fixture owns and looks up by surface id. Tests cause events through the
 * backend or xdotool and read them with collect, which waits, or pending, which drains.
 */
#include "tests/platform/backend/x11/backend_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "platform/device_scale.h"
#include "tests/platform/backend/x11/xvfb_server.h"

namespace x11_test {

using platform::Event;

BackendTest::BackendTest()
    : backend(
          platform::X11Backend::open({"backend-test", "Backend-test"}, shared_display().c_str())),
      peer(shared_display()) {
    if (!backend) {
        throw std::runtime_error("cannot open the test display");
    }
}

// The backend goes first, because its surfaces were given these stores as their backing.
BackendTest::~BackendTest() {
    backend.reset();
    for (auto const& [id, store] : stores_) {
        cairo_surface_destroy(store);
    }
}

// Red holds 2x and green 3y, so (10, 20) gives 0x143C40; each stays within its byte up to x = 127
// and y = 85. Alpha is left for the caller to add.
std::uint32_t BackendTest::pattern(int x, int y) {
    return (std::uint32_t(x * 2) << 16) | (std::uint32_t(y * 3) << 8) | 0x40;
}

platform::SurfaceId BackendTest::create(platform::SurfaceCreateParams params, double scale) {
    int const width = platform::device_length(kWidth, scale);
    int const height = platform::device_length(kHeight, scale);
    cairo_surface_t* store = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    auto* const data = cairo_image_surface_get_data(store);
    int const stride = cairo_image_surface_get_stride(store);
    for (int y = 0; y < height; ++y) {
        // The stride is in bytes and may exceed the width, so rows are found from the byte
        // pointer.
        auto* const row = reinterpret_cast<std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            row[x] = 0xFF000000 | pattern(x, y);
        }
    }
    // Cairo must be told that the pixels were written without it.
    cairo_surface_mark_dirty(store);
    cairo_surface_set_device_scale(store, scale, scale);
    // The logical size; the store itself has the scaled one.
    params.width = kWidth;
    params.height = kHeight;
    params.backing = store;
    if (params.title.empty()) {
        params.title = "backend test";
    }
    platform::SurfaceId const id = backend->create(params);
    stores_.emplace_back(id, store);
    return id;
}

platform::SurfaceId BackendTest::create_active(platform::SurfaceCreateParams params) {
    platform::SurfaceId const id = create(std::move(params));
    backend->show(id, true);
    backend->activate(id);
    // Waits for the focus to arrive, then pending throws away whatever else showing the window
    // caused, so a test starts with an empty queue.
    EXPECT_EQ(collect({Event::Type::focus_in}, 1).size(), 1u);
    pending();
    return id;
}

cairo_surface_t* BackendTest::backing(platform::SurfaceId surface) const {
    auto const it = std::find_if(stores_.begin(), stores_.end(),
                                 [surface](auto const& entry) { return entry.first == surface; });
    // Null for an id that this fixture did not create.
    return it == stores_.end() ? nullptr : it->second;
}

POINT BackendTest::on_screen(Window window) const {
    int x = 0;
    int y = 0;
    Window child = None;
    XTranslateCoordinates(peer.display(), window, DefaultRootWindow(peer.display()), 0, 0, &x, &y,
                          &child);
    return {x, y};
}

// Events of other kinds are taken from the queue and lost. After two seconds it returns what it
// has, so callers must check the size.
std::vector<Event> BackendTest::collect(std::initializer_list<Event::Type> kinds,
                                        std::size_t count) {
    std::vector<Event> events;
    auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    Event event;
    while (events.size() < count && std::chrono::steady_clock::now() < deadline) {
        if (backend->next_event(event, std::chrono::milliseconds(50)) &&
            std::find(kinds.begin(), kinds.end(), event.type) != kinds.end()) {
            events.push_back(event);
        }
    }
    return events;
}

// Syncs first, then reads with no wait until the queue is empty.
std::vector<Event> BackendTest::pending() {
    sync();
    std::vector<Event> events;
    Event event;
    while (backend->next_event(event, std::chrono::milliseconds(0))) {
        events.push_back(event);
    }
    return events;
}

void BackendTest::xdotool(std::string const& arguments) {
    std::string const command = "xdotool " + arguments;
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// The size and backing are filled in by create.
platform::SurfaceCreateParams popup_at(platform::SurfaceId owner, POINT position) {
    platform::SurfaceCreateParams params;
    params.kind = platform::SurfaceKind::popup;
    params.owner = owner;
    params.position = position;
    return params;
}

}  // namespace x11_test
