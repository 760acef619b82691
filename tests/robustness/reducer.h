// Delta debugging of a failing list: drop chunks of it, from halves down to single elements,
// keeping each drop after which the list still fails.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

namespace robustness {

template <class T>
struct Reduction {
    std::vector<T> items;
    int runs = 0;           // calls of the predicate
    bool complete = false;  // false when the budget ran out first
};

// `fails` must hold for `items`. The result still fails, and no single element can be dropped
// from it without the failure going away (when complete).
template <class T>
Reduction<T> Reduce(std::vector<T> items, std::function<bool(std::vector<T> const&)> const& fails,
                    std::chrono::steady_clock::duration budget) {
    auto const deadline = std::chrono::steady_clock::now() + budget;
    Reduction<T> result;
    std::size_t chunks = 2;
    while (items.size() >= 2) {
        std::size_t const size = (items.size() + chunks - 1) / chunks;
        bool dropped = false;
        for (std::size_t start = 0; start < items.size(); start += size) {
            if (std::chrono::steady_clock::now() > deadline) {
                result.items = std::move(items);
                return result;
            }
            std::vector<T> rest(items.begin(), items.begin() + std::ptrdiff_t(start));
            rest.insert(rest.end(),
                        items.begin() + std::ptrdiff_t(std::min(start + size, items.size())),
                        items.end());
            ++result.runs;
            if (fails(rest)) {
                items = std::move(rest);
                chunks = std::max<std::size_t>(chunks - 1, 2);
                dropped = true;
                break;
            }
        }
        if (!dropped) {
            if (size == 1) {
                break;
            }
            chunks = std::min(chunks * 2, items.size());
        }
    }
    if (items.size() == 1) {
        ++result.runs;
        if (fails({})) {
            items.clear();
        }
    }
    result.items = std::move(items);
    result.complete = true;
    return result;
}

}  // namespace robustness
