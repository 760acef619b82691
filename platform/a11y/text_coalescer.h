// Decides when a changing text is reported: at most once per interval for each key, and never
// left behind. The first change after a quiet interval is reported at once; later changes within
// the interval wait, and the last of them is reported when the interval has passed.
#pragma once

#include <chrono>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform::a11y {

template <typename Key>
class TextCoalescer {
public:
    using Milliseconds = std::chrono::milliseconds;

    explicit TextCoalescer(Milliseconds interval) : interval_(interval) {}

    // A change of `key` at `now`: true when it is to be reported at once.
    bool changed(Key key, Milliseconds now) {
        auto [it, fresh] = entries_.try_emplace(key);
        Entry& e = it->second;
        if (!fresh && (e.pending || now - e.reported < interval_)) {
            e.pending = true;
            return false;
        }
        e.reported = now;
        return true;
    }

    // The keys whose waiting change is due at `now`, taken off the waiting list as reported.
    std::vector<Key> due(Milliseconds now) {
        std::vector<Key> keys;
        for (auto& [key, e] : entries_) {
            if (e.pending && now - e.reported >= interval_) {
                e.pending = false;
                e.reported = now;
                keys.push_back(key);
            }
        }
        return keys;
    }

    // When the next waiting change falls due; none when nothing waits.
    std::optional<Milliseconds> next_due() const {
        std::optional<Milliseconds> next;
        for (auto const& [key, e] : entries_) {
            if (e.pending && (!next || e.reported + interval_ < *next)) {
                next = e.reported + interval_;
            }
        }
        return next;
    }

    void forget(Key key) { entries_.erase(key); }

private:
    struct Entry {
        Milliseconds reported{};
        bool pending = false;
    };
    Milliseconds interval_;
    std::unordered_map<Key, Entry> entries_;
};

}  // namespace platform::a11y
