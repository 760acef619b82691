// A GLib main context served by the window layer's own poll: its descriptors join the display's,
// its timeouts shorten the wait, and its ready sources are dispatched after the poll.
#pragma once

#include "platform/a11y/atk_headers.h"

#include <vector>

#include "platform/backend/poll_source.h"

namespace platform::a11y {

class GLibPollSource final : public PollSource {
public:
    // Takes ownership of `context` for this thread until destroyed (null: the default context).
    explicit GLibPollSource(GMainContext* context = nullptr);
    ~GLibPollSource() override;

    void prepare(std::vector<pollfd>& fds, int& timeout_ms) override;
    void dispatch(std::span<pollfd const> fds) override;

private:
    GMainContext* context_;
    std::vector<GPollFD> fds_;
    gint priority_ = 0;
    bool prepared_ = false;
};

}  // namespace platform::a11y
