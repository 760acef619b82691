/*
 * Splits one iteration of a GLib main context around a poll that the caller makes: prepare asks
 * for descriptors and a timeout, dispatch hands back the results and runs what is ready. The
 * array, its order and the priority found before the poll are kept for after it, and a dispatch
 * with no prepare before it does nothing.
 */
#include "platform/a11y/glib_poll_source.h"

#include <algorithm>
#include <cassert>

namespace platform::a11y {

static_assert(sizeof(GPollFD) == sizeof(pollfd), "GLib polls with the system's pollfd layout");

GLibPollSource::GLibPollSource(GMainContext* context)
    : context_(g_main_context_ref(context != nullptr ? context : g_main_context_default())) {
    // GLib lets only the owning thread prepare, query, check and dispatch a context; the
    // destructor gives this ownership back before dropping the reference.
    [[maybe_unused]] gboolean const owner = g_main_context_acquire(context_);
    assert(owner && "the GLib context is already run by another thread");
}

GLibPollSource::~GLibPollSource() {
    g_main_context_release(context_);
    g_main_context_unref(context_);
}

void GLibPollSource::prepare(std::vector<pollfd>& fds, int& timeout_ms) {
    // A source already dispatchable makes the wait zero.
    prepared_ = true;
    gint timeout = g_main_context_prepare(context_, &priority_) ? 0 : -1;
    if (fds_.empty()) {
        fds_.resize(8);
    }
    gint own_timeout = -1;
    for (;;) {
        gint const needed = g_main_context_query(context_, priority_, &own_timeout, fds_.data(),
                                                 static_cast<gint>(fds_.size()));
        if (needed <= static_cast<gint>(fds_.size())) {
            fds_.resize(static_cast<std::size_t>(needed));
            break;
        }
        // The query returns how many descriptors it needs, even beyond the room given: with room
        // for 8 and 11 needed, the array grows to 11 and is filled on the next pass.
        fds_.resize(static_cast<std::size_t>(needed));
    }
    if (timeout != 0) {
        timeout = own_timeout;
    }
    for (GPollFD const& fd : fds_) {
        fds.push_back({fd.fd, static_cast<short>(fd.events), 0});
    }
    // A negative value means no limit, so 30 replaces -1 or 100, but -1 never replaces 100.
    if (timeout >= 0 && (timeout_ms < 0 || timeout < timeout_ms)) {
        timeout_ms = timeout;
    }
}

void GLibPollSource::dispatch(std::span<pollfd const> fds) {
    if (!prepared_) {
        return;
    }
    prepared_ = false;
    assert(fds.size() == fds_.size());
    for (std::size_t i = 0; i < fds_.size() && i < fds.size(); ++i) {
        fds_[i].revents = static_cast<gushort>(fds[i].revents);
    }
    if (g_main_context_check(context_, priority_, fds_.data(), static_cast<gint>(fds_.size()))) {
        g_main_context_dispatch(context_);
    }
}

}  // namespace platform::a11y
