// Whether the X server reads the same memory as the client through a segment of shared memory
// that it has attached: a server in another IPC namespace (a container) attaches whatever segment
// has that number there, and would show a stranger's pixels.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

namespace platform::x11 {

// Writes random pixels at the start of the segment as this client maps it (`segment.shmaddr`),
// has the server put them from the segment it attached as `segment.shmseg` to a pixmap of this
// visual and depth (32 bits a pixel), and reads them back: true when they are the same. Random,
// so that no other segment can hold them already; false when no random bytes are to be had.
bool server_reads_segment(Display* display, Visual* visual, int depth, XShmSegmentInfo& segment);

}  // namespace platform::x11
