// Pixels handed to the X server through a segment of shared memory (MIT-SHM) that the server
// reads itself, in place of images copied through the connection: a rectangle of a backing store
// costs one small request instead of its pixels.
//
// The segment is used as a ring of two halves. A rectangle is copied to the next free bytes of
// the current half and put from there. A half is written again only once the server has carried
// out every put that reads from it: the first put into the other half asks for a completion
// event, whose sequence number tells when the server is past the half it left; in a steady run
// that event has long arrived when the half is needed again, so no round trip is made.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <cairo.h>

#include <array>
#include <cstddef>
#include <memory>

#include "platform/types.h"

namespace platform::x11 {

class ShmImages {
public:
    static constexpr std::size_t kDefaultBytes = std::size_t(2) << 20;

    // A segment of `bytes` attached by the server, for drawables of this visual and depth (32
    // bits a pixel). Null when the connection is not a local one, the server has no MIT-SHM, or
    // it cannot attach the segment (another machine, another user, no shared memory here), or
    // what it attached is not this segment (a server in another IPC namespace).
    static std::unique_ptr<ShmImages> attach(Display* display, Visual* visual, int depth,
                                             std::size_t bytes = kDefaultBytes);
    ~ShmImages();
    ShmImages(ShmImages const&) = delete;
    ShmImages& operator=(ShmImages const&) = delete;

    // Puts `rect` of `backing` (device pixels, within it; flushed by the caller) at the same
    // place of `drawable`.
    void put(Drawable drawable, GC gc, cairo_surface_t* backing, RECT const& rect);

private:
    ShmImages(Display* display, XShmSegmentInfo const& segment, XImage* header, std::size_t bytes);

    // The offset of `bytes` in the segment that the server has finished reading.
    std::size_t claim(std::size_t bytes);
    // Returns once the server has carried out every put that reads from `half`.
    void wait_until_read(std::size_t half);

    Display* display_;
    XShmSegmentInfo segment_;
    XImage* header_;  // reshaped for each put; its data points into the segment
    std::size_t half_bytes_;
    std::size_t half_ = 0;  // the half being filled
    std::size_t used_ = 0;  // its bytes claimed so far
    bool ask_completion_ = false;
    // By half: the request whose completion tells that the server is done with it.
    std::array<unsigned long, 2> read_after_{};
};

}  // namespace platform::x11
