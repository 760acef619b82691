/*
 * Shares one poll between the caller and the registered sources, then hands each source its own
 * slice.
 */
#include "platform/backend/poll_source.h"

namespace platform {

void poll_with_sources(std::vector<PollSource*> const& sources, std::vector<pollfd>& fds,
                       int timeout_ms) {
    std::vector<std::size_t> firsts;  // where each source's descriptors start in fds
    for (PollSource* source : sources) {
        firsts.push_back(fds.size());
        source->prepare(fds, timeout_ms);
    }
    poll(fds.data(), fds.size(), timeout_ms);
    // The end mark for the last slice: one caller descriptor and sources adding 2 and 0 give 1, 3,
    // 3.
    firsts.push_back(fds.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        sources[i]->dispatch(
            std::span<pollfd const>(fds).subspan(firsts[i], firsts[i + 1] - firsts[i]));
    }
}

}  // namespace platform
