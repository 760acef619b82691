#include "platform/backend/x11/shm_images.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

#include "platform/backend/x11/shm_probe.h"

namespace platform::x11 {
namespace {

constexpr std::size_t kBytesPerPixel = 4;

// Shared memory only works where the server runs on this machine: a connection through a Unix
// socket. Over TCP the server may well be elsewhere, where an attach would find a stranger's
// segment of the same number or none.
bool is_local(Display* display) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getsockname(ConnectionNumber(display), reinterpret_cast<sockaddr*>(&address), &length) ==
               0 &&
           address.ss_family == AF_UNIX;
}

bool attach_failed = false;  // set by the handler below while the attach is tried

int note_attach_error(Display*, XErrorEvent*) {
    attach_failed = true;
    return 0;
}

// Whether the server has attached the segment; its refusal (an error) is caught here, not
// reported as a fault.
bool server_attaches(Display* display, XShmSegmentInfo& segment) {
    XSync(display, False);
    attach_failed = false;
    auto* const previous = XSetErrorHandler(note_attach_error);
    bool const sent = XShmAttach(display, &segment) != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    return sent && !attach_failed;
}

}  // namespace

std::unique_ptr<ShmImages> ShmImages::attach(Display* display, Visual* visual, int depth,
                                             std::size_t bytes) {
    if (!is_local(display) || !XShmQueryExtension(display)) {
        return nullptr;
    }
    XShmSegmentInfo segment{};
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment.shmid < 0) {
        return nullptr;
    }
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    segment.readOnly = True;
    bool const attached =
        segment.shmaddr != reinterpret_cast<char*>(-1) && server_attaches(display, segment);
    // Marked for removal at once: it goes when both sides have detached, even after a crash.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    XImage* const header = attached ? XShmCreateImage(display, visual, unsigned(depth), ZPixmap,
                                                      segment.shmaddr, &segment, 1, 1)
                                    : nullptr;
    if (header == nullptr || header->bits_per_pixel != int(kBytesPerPixel * 8) ||
        !server_reads_segment(display, visual, depth, segment)) {
        if (attached) {
            XShmDetach(display, &segment);
            XSync(display, False);
        }
        if (header != nullptr) {
            header->data = nullptr;  // the segment's, not the image's
            XDestroyImage(header);
        }
        if (segment.shmaddr != reinterpret_cast<char*>(-1)) {
            shmdt(segment.shmaddr);
        }
        return nullptr;
    }
    return std::unique_ptr<ShmImages>(new ShmImages(display, segment, header, bytes));
}

ShmImages::ShmImages(Display* display, XShmSegmentInfo const& segment, XImage* header,
                     std::size_t bytes)
    : display_(display), segment_(segment), header_(header), half_bytes_(bytes / 2) {
    header_->obdata = reinterpret_cast<char*>(&segment_);
}

ShmImages::~ShmImages() {
    XShmDetach(display_, &segment_);
    XSync(display_, False);  // the server lets go of the pages before they are unmapped
    header_->data = nullptr;
    XDestroyImage(header_);
    shmdt(segment_.shmaddr);
}

// In bands of rows that fit in half the segment; a box of the board is one band.
void ShmImages::put(Drawable drawable, GC gc, cairo_surface_t* backing, RECT const& rect) {
    auto const width = std::size_t(rect.right - rect.left);
    std::size_t const row_bytes = width * kBytesPerPixel;
    std::size_t const band_rows = std::max<std::size_t>(1, half_bytes_ / row_bytes);
    auto const stride = std::size_t(cairo_image_surface_get_stride(backing));
    unsigned char const* const pixels = cairo_image_surface_get_data(backing);
    for (LONG top = rect.top; top < rect.bottom;) {
        auto const rows = std::min<std::size_t>(band_rows, std::size_t(rect.bottom - top));
        std::size_t const offset = claim(rows * row_bytes);
        char* const target = segment_.shmaddr + offset;
        unsigned char const* source =
            pixels + std::size_t(top) * stride + std::size_t(rect.left) * kBytesPerPixel;
        for (std::size_t row = 0; row < rows; ++row, source += stride) {
            std::memcpy(target + row * row_bytes, source, row_bytes);
        }
        header_->width = int(width);
        header_->height = int(rows);
        header_->bytes_per_line = int(row_bytes);
        header_->data = target;
        bool const completion = ask_completion_;
        XShmPutImage(display_, drawable, gc, header_, 0, 0, rect.left, top, unsigned(width),
                     unsigned(rows), completion ? True : False);
        if (completion) {
            // Past this put, the server is past every put from the half left before it.
            read_after_[half_ ^ 1] = NextRequest(display_) - 1;
            ask_completion_ = false;
        }
        top += LONG(rows);
    }
}

std::size_t ShmImages::claim(std::size_t bytes) {
    if (used_ + bytes > half_bytes_) {
        half_ ^= 1;
        wait_until_read(half_);
        used_ = 0;
        ask_completion_ = true;
    }
    std::size_t const offset = half_ * half_bytes_ + used_;
    used_ += bytes;
    return offset;
}

void ShmImages::wait_until_read(std::size_t half) {
    unsigned long const needed = read_after_[half];
    if (LastKnownRequestProcessed(display_) >= needed) {
        return;
    }
    XEventsQueued(display_, QueuedAfterReading);  // takes in what has come, without waiting
    if (LastKnownRequestProcessed(display_) < needed) {
        XSync(display_, False);
    }
}

}  // namespace platform::x11
