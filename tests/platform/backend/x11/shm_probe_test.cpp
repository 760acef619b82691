// The check that the X server reads the client's own segment: a segment that the server has
// attached under the same number but that is not the client's (a server in another IPC
// namespace) is refused whatever it holds, the pixels of an earlier probe among them.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/backend/x11/shm_probe.h"
#include "tests/platform/backend/x11/xvfb_server.h"

namespace x11_test {
namespace {

constexpr std::size_t kPixels = 1024;

// A segment of the test's, every pixel `colour`, attached by the shared server.
class AttachedSegment {
public:
    AttachedSegment(Display* display, std::uint32_t colour) : display_(display) {
        segment_.shmid = shmget(IPC_PRIVATE, kPixels * 4, IPC_CREAT | 0600);
        EXPECT_GE(segment_.shmid, 0);
        segment_.shmaddr = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
        shmctl(segment_.shmid, IPC_RMID, nullptr);
        auto* const pixels = reinterpret_cast<std::uint32_t*>(segment_.shmaddr);
        std::fill(pixels, pixels + kPixels, colour);
        segment_.readOnly = True;
        EXPECT_NE(XShmAttach(display_, &segment_), 0);
        XSync(display_, False);
    }
    ~AttachedSegment() {
        XShmDetach(display_, &segment_);
        XSync(display_, False);
        shmdt(segment_.shmaddr);
    }
    AttachedSegment(AttachedSegment const&) = delete;
    AttachedSegment& operator=(AttachedSegment const&) = delete;

    XShmSegmentInfo const& info() const { return segment_; }

private:
    Display* display_;
    XShmSegmentInfo segment_{};
};

class ShmProbeTest : public ::testing::Test {
protected:
    ShmProbeTest() : display_(XOpenDisplay(shared_display().c_str())) {}
    ~ShmProbeTest() override { XCloseDisplay(display_); }

    bool server_reads(XShmSegmentInfo segment) const {
        return platform::x11::server_reads_segment(display_, DefaultVisual(display_, 0),
                                                   DefaultDepth(display_, 0), segment);
    }

    Display* display_;
};

TEST_F(ShmProbeTest, TheSegmentTheServerSharesIsAccepted) {
    AttachedSegment const shared(display_, 0);
    EXPECT_TRUE(server_reads(shared.info()));
}

// The client maps memory of its own where it believes the segment to be; the server reads the
// foreign segment, filled beforehand with a colour fixed in advance.
TEST_F(ShmProbeTest, AForeignSegmentIsRefusedWhateverColourItHolds) {
    std::uint32_t const colours[] = {0xA53C96, 0x000000, 0xFFFFFF, 0x123456};
    for (std::uint32_t const colour : colours) {
        AttachedSegment const foreign(display_, colour);
        std::array<std::uint32_t, kPixels> own{};
        XShmSegmentInfo seen = foreign.info();
        seen.shmaddr = reinterpret_cast<char*>(own.data());
        EXPECT_FALSE(server_reads(seen)) << std::hex << colour;
    }
}

}  // namespace
}  // namespace x11_test
