// A fixture on the headless display: surfaces with backing stores of their own, the queue drained
// without idling.
#pragma once

#include <cairo.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/headless/headless_display.h"

namespace test {

// Works with any display type that is default-constructible and has create(), show() and
// next_event(). Each test gets a fresh display and an empty list of stores.
template <class Display>
class Headless : public ::testing::Test {
protected:
    // The fixture owns the stores: one stays alive until the test has ended, even if its surface
    // was destroyed earlier.
    ~Headless() override {
        for (cairo_surface_t* store : stores_) {
            cairo_surface_destroy(store);
        }
    }

    platform::SurfaceId open(char const* title, platform::SurfaceId owner = platform::kNoSurface) {
        cairo_surface_t* store = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 10);
        stores_.push_back(store);
        platform::SurfaceCreateParams params;
        params.width = 20;
        params.height = 10;
        params.title = title;
        params.backing = store;
        params.owner = owner;
        // A surface with an owner is opened as a modal dialog; one without is a plain window.
        params.modal = owner != platform::kNoSurface;
        platform::SurfaceId const id = backend_.create(params);
        backend_.show(id, true);
        return id;
    }

    // Everything queued, without idling.
    std::vector<platform::Event> drain() {
        std::vector<platform::Event> events;
        platform::Event event;
        // A wait of 0 leaves the virtual clock where it is, so draining does not disturb a test's
        // times.
        while (backend_.next_event(event, platform::Milliseconds(0))) {
            events.push_back(event);
        }
        return events;
    }

    Display backend_;
    std::vector<cairo_surface_t*> stores_;
};

// Reduces events to their types in queue order, so that a whole sequence compares in one check.
inline std::vector<platform::Event::Type> types(std::vector<platform::Event> const& events) {
    std::vector<platform::Event::Type> result;
    result.reserve(events.size());
    for (platform::Event const& event : events) {
        result.push_back(event.type);
    }
    return result;
}

}  // namespace test
