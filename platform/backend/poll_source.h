// Something besides the display that the event loop serves: an accessibility bus, say. A backend
// adds each registered source's descriptors to the one poll it makes while waiting for events and
// while holding the thread (sleep), so the source is served exactly when pings are answered.
#pragma once

#include <poll.h>

#include <span>
#include <vector>

namespace platform {

class PollSource {
public:
    PollSource() = default;
    PollSource(PollSource const&) = delete;
    PollSource& operator=(PollSource const&) = delete;
    virtual ~PollSource() = default;

    // Appends the descriptors to watch to `fds` and may lower `timeout_ms` (-1: no limit of its
    // own).
    virtual void prepare(std::vector<pollfd>& fds, int& timeout_ms) = 0;
    // Runs after the poll, with the descriptors that prepare appended and their revents set.
    virtual void dispatch(std::span<pollfd const> fds) = 0;
};

// One poll of the caller's `fds` and the sources' descriptors, for up to `timeout_ms` (-1: no
// limit) or less if a source asks; then each source dispatches its own descriptors. `fds` keeps
// the caller's entries first, with their revents set.
void poll_with_sources(std::vector<PollSource*> const& sources, std::vector<pollfd>& fds,
                       int timeout_ms);

}  // namespace platform
