/*
 * Settles by experiment whether client and server share the segment's pages. server_reads_segment
 * writes a random row through the client's mapping, and shown_as_written sends it through the
 * server's mapping into a scratch pixmap and fetches it back over the connection. Any step that
 * fails counts as not shared.
 */
#include "platform/backend/x11/shm_probe.h"

#include <X11/Xutil.h>
#include <sys/random.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace platform::x11 {
namespace {

// 96 random bits: a row of four pixels, 24 bits each.
constexpr int kProbePixels = 4;
constexpr std::uint32_t kColourBits = 0xFFFFFF;

using Probe = std::array<std::uint32_t, kProbePixels>;

bool random_probe(Probe& probe) {
    if (getrandom(probe.data(), sizeof probe, 0) != ssize_t(sizeof probe)) {
        return false;
    }
    // The top byte is cleared because only the low 24 bits are compared after the read: 0x8A123456
    // becomes 0x00123456.
    for (std::uint32_t& pixel : probe) {
        pixel &= kColourBits;
    }
    return true;
}

// The probe's pixels as the server holds them after putting them from the segment.
bool shown_as_written(Display* display, XImage* header, int depth, Probe const& probe) {
    Pixmap const pixmap =
        XCreatePixmap(display, DefaultRootWindow(display), kProbePixels, 1, unsigned(depth));
    GC const gc = XCreateGC(display, pixmap, 0, nullptr);
    XShmPutImage(display, pixmap, gc, header, 0, 0, 0, 0, kProbePixels, 1, False);
    // The reply comes only after the server has carried out the put before it, so the put needs no
    // completion event.
    XImage* const back = XGetImage(display, pixmap, 0, 0, kProbePixels, 1, AllPlanes, ZPixmap);
    bool same = back != nullptr;
    for (int x = 0; same && x < kProbePixels; ++x) {
        same = (XGetPixel(back, x, 0) & kColourBits) == probe[std::size_t(x)];
    }
    if (back != nullptr) {
        XDestroyImage(back);
    }
    XFreeGC(display, gc);
    XFreePixmap(display, pixmap);
    return same;
}

}  // namespace

bool server_reads_segment(Display* display, Visual* visual, int depth, XShmSegmentInfo& segment) {
    Probe probe{};
    if (!random_probe(probe)) {
        return false;
    }
    // Overwrites the segment's first 16 bytes, so this has to run before image data is placed
    // there.
    std::memcpy(segment.shmaddr, probe.data(), sizeof probe);
    XImage* const header = XShmCreateImage(display, visual, unsigned(depth), ZPixmap,
                                           segment.shmaddr, &segment, kProbePixels, 1);
    if (header == nullptr) {
        return false;
    }
    bool const same = shown_as_written(display, header, depth, probe);
    header->data = nullptr;  // the segment's, not the image's
    XDestroyImage(header);
    return same;
}

}  // namespace platform::x11
